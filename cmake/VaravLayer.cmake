# varav_add_layer(NAME DIR PUBLIC_LIBS ...): one static library per layer, built from
# every source below DIR, with Include/ as its public header root. A layer with no
# sources yet is an interface library, so the layers above can name it already.
set(VARAV_LAYERS "" CACHE INTERNAL "")
function(varav_add_layer name dir)
  cmake_parse_arguments(ARG "" "" "PUBLIC_LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c")
  file(GLOB_RECURSE protos CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.proto")
  if(srcs OR protos)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC
      "${CMAKE_CURRENT_SOURCE_DIR}/Include" "${ODBC_INCLUDE_DIR}"
      PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS})
    if(protos)
      varav_generate_protos(${name} ${protos})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE
      "${CMAKE_CURRENT_SOURCE_DIR}/Include" "${ODBC_INCLUDE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_LIBS})
  endif()
  set(VARAV_LAYERS ${VARAV_LAYERS} ${name} CACHE INTERNAL "")
endfunction()

# Code generated from .proto schemas goes into the build tree, never the source tree.
function(varav_generate_protos target)
  find_package(Protobuf REQUIRED)
  set(outdir "${CMAKE_CURRENT_BINARY_DIR}/Generated")
  file(MAKE_DIRECTORY "${outdir}")
  foreach(proto ${ARGN})
    get_filename_component(base "${proto}" NAME_WE)
    get_filename_component(pdir "${proto}" DIRECTORY)
    add_custom_command(
      OUTPUT "${outdir}/${base}.pb.cc" "${outdir}/${base}.pb.h"
      COMMAND protobuf::protoc --cpp_out "${outdir}" -I "${pdir}" "${proto}"
      DEPENDS "${proto}" VERBATIM)
    target_sources(${target} PRIVATE "${outdir}/${base}.pb.cc")
  endforeach()
  target_include_directories(${target} PUBLIC "${outdir}")
  target_link_libraries(${target} PUBLIC protobuf::libprotobuf)
endfunction()
