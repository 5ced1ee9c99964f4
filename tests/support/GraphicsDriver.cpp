#include "tests/support/GraphicsDriver.h"

#include <dlfcn.h>
#include <link.h>

#include <string_view>

namespace support {

void keepGraphicsDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const std::string_view name = info->dlpi_name;
            // Opening a loaded library again with RTLD_NODELETE marks it to stay until exit;
            // RTLD_NOLOAD loads nothing new.
            if (name.ends_with("_dri.so")) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace support
