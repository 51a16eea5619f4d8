# authoring: its tests are added here.
