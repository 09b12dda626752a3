// Deliberately empty: the deliverable links its objects from <name>_impl.
