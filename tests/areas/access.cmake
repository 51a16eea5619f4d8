# access: its tests are added here.
