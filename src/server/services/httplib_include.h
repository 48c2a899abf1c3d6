#pragma once
// Debian ships cpp-httplib as a compiled library built with OpenSSL support; the declarations
// must see the same options or the classes would not match the library's layout.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>
