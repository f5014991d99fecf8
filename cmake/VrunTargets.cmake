# Shared compile settings and the helper that turns one folder of src/ into one static library.

add_library(vrun_options INTERFACE)
target_compile_options(vrun_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow
                       -Wno-missing-field-initializers)
if(VRUN_WERROR)
  target_compile_options(vrun_options INTERFACE -Werror)
endif()
if(VRUN_SANITIZE)
  target_compile_options(vrun_options INTERFACE -fsanitize=address,undefined
                         -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(vrun_options INTERFACE -fsanitize=address,undefined)
endif()

# vrun_library(NAME DIR [DEPS ...]): every .cpp below src/DIR becomes static library NAME.
function(vrun_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC vrun_options ${ARGN})
endfunction()
