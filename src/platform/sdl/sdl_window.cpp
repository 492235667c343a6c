// SDL window backend (in progress).
