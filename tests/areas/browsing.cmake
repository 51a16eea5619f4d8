# browsing: its tests are added here.
