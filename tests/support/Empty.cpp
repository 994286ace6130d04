// Keeps the test_support library non-empty until the shared test fixtures land.
