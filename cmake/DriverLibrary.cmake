# varav_add_driver_library(<target> <store library>...): the driver shared library, made of
# the ODBC layer over the given data-store libraries. It exports the ODBC entry points and
# nothing else. The ODBC layer's objects go in directly (the linker hides every symbol that comes
# from an archive). The data-store core asks the store for its driver (DSIDriverFactory) while
# the store builds on the core: the store libraries are linked whole, ahead of the core, so
# that the core finds the factory whichever object of the store defines it.
function(varav_add_driver_library target)
  set(stores ${ARGN})
  if(NOT stores)
    message(FATAL_ERROR "varav_add_driver_library(${target}): no data-store library given")
  endif()
  add_library(${target} SHARED "${PROJECT_SOURCE_DIR}/cmake/DriverLibrary.cpp")
  get_target_property(odbc_type VaravODBC TYPE)
  if(odbc_type STREQUAL "STATIC_LIBRARY")
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:VaravODBC>)
  endif()
  foreach(store ${stores})
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${store}>")
  endforeach()
  target_link_libraries(${target} PRIVATE VaravDSI)
  # -z nodelete: dlclose leaves the library mapped, and a later dlopen in the same process gets
  # the same instance. libprotobuf stays loaded whatever happens (its unique symbols keep it), and
  # with it the registrations of the driver's message schema: code of an unmapped driver that
  # registered them again at a second load would abort the process. What the driver starts
  # (thread pool, GSS-API library, installer library) stops with the last environment.
  target_link_options(${target} PRIVATE
    "LINKER:--version-script=${PROJECT_SOURCE_DIR}/cmake/vidovevodbc.map"
    "LINKER:-Bsymbolic" "LINKER:--exclude-libs,ALL" "LINKER:-z,nodelete")
  # clang links the sanitizers' runtime into programs only: a library built with them leaves its
  # calls to the runtime for the program that loads it.
  if(NOT (VARAV_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
    target_link_options(${target} PRIVATE "LINKER:--no-undefined")
  endif()
  set_target_properties(${target} PROPERTIES
    LINK_DEPENDS "${PROJECT_SOURCE_DIR}/cmake/vidovevodbc.map")

  # Message files sit beside the driver, one folder per locale (en-US/ODBCMessages.xml), which
  # is where the message reader looks when no "ErrorMessagesPath" is set.
  file(GLOB _message_entries RELATIVE "${PROJECT_SOURCE_DIR}/ErrorMessages"
       CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/ErrorMessages/*")
  foreach(_entry ${_message_entries})
    set(_source "${PROJECT_SOURCE_DIR}/ErrorMessages/${_entry}")
    if(IS_DIRECTORY "${_source}")
      add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_directory "${_source}" "$<TARGET_FILE_DIR:${target}>/${_entry}")
    elseif(_entry MATCHES "\\.xml$")
      add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy "${_source}" "$<TARGET_FILE_DIR:${target}>/${_entry}")
    endif()
  endforeach()
endfunction()
