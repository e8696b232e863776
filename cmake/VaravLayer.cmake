option(VARAV_UNITY_BUILD "Compile the libraries that ask for it in batches of files" ON)

# varav_unity_build(TARGET [ALONE file ...] [APART file ...]): the target's sources compile in
# batches of sixteen, each batch parsing the headers its files share and optimizing the inline
# code they share once (a fifth less compile time than batches of eight). Files whose helpers
# (anonymous-namespace functions, constants, macros) share names with another file's compile
# alone. The APART files batch only among themselves: a program that links one object of a
# batch links all of its files, so files that need what some programs do not have (a driver's
# factory, say) must not share a batch with files those programs use.
function(varav_unity_build target)
  cmake_parse_arguments(ARG "" "" "ALONE;APART" ${ARGN})
  if(NOT VARAV_UNITY_BUILD)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  if(ARG_APART)
    set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
  endif()
  get_target_property(srcs ${target} SOURCES)
  set(batch_count 0)
  set(apart_count 0)
  foreach(src ${srcs})
    set(kind batch)
    foreach(alone ${ARG_ALONE})
      if(src MATCHES "/${alone}$")
        set(kind alone)
      endif()
    endforeach()
    foreach(apart ${ARG_APART})
      if(src MATCHES "/${apart}$")
        set(kind apart)
      endif()
    endforeach()
    if(kind STREQUAL "alone")
      set_property(SOURCE "${src}" PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
    elseif(ARG_APART AND src MATCHES "\\.(cpp|cc)$")
      # Named groups of sixteen, the APART files' numbered apart.
      math(EXPR group "${${kind}_count} / 16")
      set_property(SOURCE "${src}" PROPERTY UNITY_GROUP "${kind}${group}")
      math(EXPR ${kind}_count "${${kind}_count} + 1")
    endif()
  endforeach()
endfunction()

# varav_add_layer(NAME DIR PUBLIC_LIBS ... [UNITY_BUILD] [UNITY_ALONE file ...]
#                 [UNITY_APART file ...]): one static library per layer, built from every source
# below DIR, with Include/ as its public header root; UNITY_BUILD compiles it in batches
# (varav_unity_build), UNITY_ALONE naming the files, relative to DIR, that compile alone and
# UNITY_APART those that batch only among themselves. A layer with no sources yet is an
# interface library, so the layers above can name it already.
set(VARAV_LAYERS "" CACHE INTERNAL "")
function(varav_add_layer name dir)
  cmake_parse_arguments(ARG "UNITY_BUILD" "" "PUBLIC_LIBS;UNITY_ALONE;UNITY_APART" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c")
  file(GLOB_RECURSE protos CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.proto")
  if(srcs OR protos)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC
      "${CMAKE_CURRENT_SOURCE_DIR}/Include" "${ODBC_INCLUDE_DIR}"
      PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS})
    if(VARAV_SANITIZE)
      target_compile_options(${name} PRIVATE ${VARAV_SANITIZE_CODE_FLAGS})
    endif()
    if(protos)
      varav_generate_protos(${name} ${protos})
    endif()
    if(ARG_UNITY_BUILD)
      set(alone "")
      foreach(file ${ARG_UNITY_ALONE})
        list(APPEND alone "${dir}/${file}")
      endforeach()
      set(apart "")
      foreach(file ${ARG_UNITY_APART})
        list(APPEND apart "${dir}/${file}")
      endforeach()
      varav_unity_build(${name} ALONE ${alone} APART ${apart})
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
