# C glue for Wayland protocols, made at build time by wayland-scanner from the protocol files
# Debian installs: the wlroots ones with librust-wayland-protocols-dev, the others with
# wayland-protocols.
find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)
file(GLOB WLR_PROTOCOL_DIRS /usr/share/cargo/registry/wayland-protocols-*/wlr-protocols/unstable)
list(SORT WLR_PROTOCOL_DIRS)
list(REVERSE WLR_PROTOCOL_DIRS)
list(GET WLR_PROTOCOL_DIRS 0 WLR_PROTOCOL_DIR)
if(NOT WLR_PROTOCOL_DIR)
  message(FATAL_ERROR "The wlroots protocol files are missing (librust-wayland-protocols-dev)")
endif()
pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
if(NOT WAYLAND_PROTOCOLS_DIR)
  message(FATAL_ERROR "The Wayland protocol files are missing (wayland-protocols)")
endif()

# Adds the client header and code of the protocol file `xml` to `target`.
function(add_wayland_protocol target xml)
  get_filename_component(name ${xml} NAME_WE)
  set(out ${CMAKE_BINARY_DIR}/wayland)
  if(NOT TARGET wayland_glue_${name})
    add_custom_command(OUTPUT ${out}/${name}-client.h ${out}/${name}.c
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
      COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${out}/${name}-client.h
      COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${out}/${name}.c
      DEPENDS ${xml} VERBATIM)
    add_custom_target(wayland_glue_${name} DEPENDS ${out}/${name}-client.h ${out}/${name}.c)
  endif()
  add_dependencies(${target} wayland_glue_${name})
  target_sources(${target} PRIVATE ${out}/${name}-client.h ${out}/${name}.c)
  target_include_directories(${target} PRIVATE ${out})
  target_link_libraries(${target} PRIVATE PkgConfig::WAYLAND_CLIENT)
endfunction()

function(add_wlr_protocol target name)
  add_wayland_protocol(${target} ${WLR_PROTOCOL_DIR}/${name}.xml)
endfunction()
