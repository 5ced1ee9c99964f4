#include "Platform/tests/RefusedThreads.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cerrno>

namespace {

thread_local bool refusing = false;

}  // namespace

// A sanitizer's runtime (ASan, TSan) defines pthread_create itself, as a weak name of its own
// interceptor, which must see every thread: the definition below then forwards there. Without one,
// it forwards to the C library's.
extern "C" int __interceptor_pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                                            void* (*start)(void*), void* argument) noexcept
    __attribute__((weak));

// This program's pthread_create stands before the C library's (and a sanitizer's weak one): the C++
// library's std::thread reaches it.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument) noexcept {
    if (refusing) return EAGAIN;
    if (__interceptor_pthread_create)
        return __interceptor_pthread_create(thread, attributes, start, argument);
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto next = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
    return next(thread, attributes, start, argument);
}

namespace support {

RefusedThreads::RefusedThreads() {
    refusing = true;
}

RefusedThreads::~RefusedThreads() {
    refusing = false;
}

}  // namespace support
