# Warnings on everywhere; errors in CI (CI=true) or when asked.
option(PORVALIS_WERROR "Treat warnings as errors" "$ENV{CI}")

add_library(porvalis_warnings INTERFACE)
target_compile_options(porvalis_warnings INTERFACE -Wall -Wextra -Wpedantic
                       -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual)
if(PORVALIS_WERROR)
  target_compile_options(porvalis_warnings INTERFACE -Werror)
endif()
