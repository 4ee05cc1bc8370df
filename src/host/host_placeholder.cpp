// Keeps the host library non-empty until its services land.
