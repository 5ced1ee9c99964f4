# Run at every build (cmake -P): writes OUTPUT from INPUT with @PORVALIS_RELEASE_DATE@ set to the day
# of the build, SOURCE_DATE_EPOCH's when set (string(TIMESTAMP) reads it). The file is rewritten only
# when its text changes, so a build on the same day changes nothing.
string(TIMESTAMP PORVALIS_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file(${INPUT} ${OUTPUT} @ONLY)
