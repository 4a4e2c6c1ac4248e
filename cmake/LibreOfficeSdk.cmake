# UNO, the component model of LibreOffice, from its SDK (Debian: libreoffice-dev): the C++
# libraries and headers as LibreOffice::UNO, and target_uno_headers() for the headers of the
# office's own types, which the SDK leaves to cppumaker.

set(LIBREOFFICE_PROGRAM_DIR /usr/lib/libreoffice/program CACHE PATH "LibreOffice's program folder")
set(LIBREOFFICE_SDK_DIR /usr/lib/libreoffice/sdk CACHE PATH "The LibreOffice SDK")

find_program(LIBREOFFICE_CPPUMAKER cppumaker PATHS ${LIBREOFFICE_SDK_DIR}/bin NO_DEFAULT_PATH)
set(uno_libraries uno_cppu uno_sal uno_cppuhelpergcc3 uno_salhelpergcc3)
set(uno_library_files)
foreach(library IN LISTS uno_libraries)
    find_library(LIBREOFFICE_${library} ${library} PATHS ${LIBREOFFICE_SDK_DIR}/lib NO_DEFAULT_PATH)
    list(APPEND uno_library_files ${LIBREOFFICE_${library}})
endforeach()
if(NOT LIBREOFFICE_CPPUMAKER OR NOT EXISTS ${LIBREOFFICE_SDK_DIR}/include/cppuhelper/bootstrap.hxx
   OR NOT EXISTS ${LIBREOFFICE_PROGRAM_DIR}/types/offapi.rdb OR "${uno_library_files}" MATCHES "NOTFOUND")
    message(FATAL_ERROR "Das LibreOffice-SDK fehlt (Debian-Paket libreoffice-dev); "
                        "scripts/install-deps.sh installiert es.")
endif()

add_library(LibreOffice::UNO INTERFACE IMPORTED)
target_include_directories(LibreOffice::UNO SYSTEM INTERFACE ${LIBREOFFICE_SDK_DIR}/include)
target_compile_definitions(LibreOffice::UNO INTERFACE LINUX UNX GCC CPPU_ENV=gcc3)
target_link_libraries(LibreOffice::UNO INTERFACE ${uno_library_files})
# The office's objects carry type information of the office's own libraries, which the vptr check
# of UndefinedBehaviorSanitizer cannot match with the SDK's headers: every call through a UNO
# reference would read as a call on a foreign type.
if(OBOLMETER_SANITIZE)
    target_compile_options(LibreOffice::UNO INTERFACE -fno-sanitize=vptr)
endif()
# The SDK's libraries are links into the program folder, where the libraries they need live.
target_link_options(LibreOffice::UNO INTERFACE "LINKER:-rpath,${LIBREOFFICE_PROGRAM_DIR}")

# Generates the C++ headers of the UNO types given (with the types they need) at build time into
# the target's build folder, and links the target with UNO.
function(target_uno_headers target)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target}_uno)
    # Service constructors include it, but cppumaker does not pull it in by itself.
    set(types ${ARGN} com.sun.star.uno.DeploymentException)
    list(TRANSFORM types PREPEND -T OUTPUT_VARIABLE type_options)
    # Changes to the list regenerate the headers.
    file(CONFIGURE OUTPUT ${folder}.types CONTENT "${types}\n")
    set(registries ${LIBREOFFICE_PROGRAM_DIR}/types.rdb ${LIBREOFFICE_PROGRAM_DIR}/types/offapi.rdb)
    add_custom_command(OUTPUT ${folder}.stamp
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${folder}
        COMMAND ${LIBREOFFICE_CPPUMAKER} -Gc -O${folder} ${type_options} ${registries}
        COMMAND ${CMAKE_COMMAND} -E touch ${folder}.stamp
        DEPENDS ${folder}.types ${registries}
        COMMENT "Die UNO-Header für ${target} werden erzeugt"
        VERBATIM)
    add_custom_target(${target}_uno_headers DEPENDS ${folder}.stamp)
    add_dependencies(${target} ${target}_uno_headers)
    target_include_directories(${target} SYSTEM PRIVATE ${folder})
    target_link_libraries(${target} PRIVATE LibreOffice::UNO)
endfunction()
