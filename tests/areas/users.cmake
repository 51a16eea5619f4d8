# users: its tests are added here.
