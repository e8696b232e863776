# 32-bit x86 build on an x86_64 Debian host with multiarch :i386 packages.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
# Built with clang, the x86_64 configuration with gcc: both compilers build a library that ships,
# and clang compiles this tree's test programs in half the time gcc takes.
set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
# Floating-point arithmetic in SSE2 registers, as on x86_64: the x87 unit keeps intermediate
# results at 80 bits, and clang does not round them to double where C++ says it must, so a
# product of two finite doubles that overflows would read as finite (and an overflow as no
# error). Every processor that runs 32-bit programs on a 64-bit system has SSE2.
set(CMAKE_C_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig")
# protoc itself runs on the host; the generated code does not depend on the width.
set(Protobuf_PROTOC_EXECUTABLE /usr/bin/protoc CACHE FILEPATH "")
