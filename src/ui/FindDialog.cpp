// The find dialog comes here.
