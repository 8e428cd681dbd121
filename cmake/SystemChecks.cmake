# What the C library and the kernel headers offer, for the calls an older system lacks: close_range
# (glibc 2.34) gives a scanning thread a descriptor table of its own, openat2 (Linux 5.6 headers)
# opens a directory again without following links. Without either the program is built all the
# same and runs as it does where the kernel refuses the call. Each result is a cache variable, so
# -DRUMMAGE_HAVE_OPENAT2=OFF (or RUMMAGE_HAVE_CLOSE_RANGE) builds that fallback on any system.
include(CheckCXXSymbolExists)
include(CheckIncludeFileCXX)

check_cxx_symbol_exists(close_range unistd.h RUMMAGE_HAVE_CLOSE_RANGE)
if(NOT DEFINED RUMMAGE_HAVE_OPENAT2)
    check_include_file_cxx(linux/openat2.h RUMMAGE_HAVE_OPENAT2_H)
    if(RUMMAGE_HAVE_OPENAT2_H)
        check_cxx_symbol_exists(SYS_openat2 sys/syscall.h RUMMAGE_HAVE_OPENAT2)
    else()
        set(RUMMAGE_HAVE_OPENAT2 OFF CACHE BOOL "Have symbol SYS_openat2")
    endif()
endif()

add_compile_definitions(RUMMAGE_HAVE_CLOSE_RANGE=$<BOOL:${RUMMAGE_HAVE_CLOSE_RANGE}>
    RUMMAGE_HAVE_OPENAT2=$<BOOL:${RUMMAGE_HAVE_OPENAT2}>)
