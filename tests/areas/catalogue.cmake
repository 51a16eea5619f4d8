# catalogue: its tests are added here.
