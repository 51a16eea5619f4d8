# notices: its tests are added here.
