# mold links every program: each test program pulls in Qt and the modules' static libraries, with
# the sanitizers' instrumentation, and mold links them in a fraction of the default linker's time.
# Another linker can be named with -DPORVALIS_LINKER=<bfd|gold|lld|mold>.
find_program(PORVALIS_MOLD mold)
if(PORVALIS_MOLD)
  set(PORVALIS_LINKER mold CACHE STRING "The linker that links every program (-fuse-ld=)")
else()
  set(PORVALIS_LINKER bfd CACHE STRING "The linker that links every program (-fuse-ld=)")
endif()
add_link_options(-fuse-ld=${PORVALIS_LINKER})
