# SPDX-License-Identifier: GPL-2.0-or-later
# The Windows installer (.msi) of what the .zip holds, made by wixl (Debian's msitools) from
# resources/love-calculator.wxs.in; included by cmake/windows-distribution.cmake, whose
# variables it uses.
include_guard(GLOBAL)

# The Windows build makes its installer, so it needs wixl wherever it is configured.
find_program(LOVE_TOOL_wixl wixl)
love_package_of(wixl_package wixl)
love_report_package(${wixl_package} "${LOVE_TOOL_wixl}" REQUIRED wixl)

# The one code every version's installer shares, by which a later one replaces an earlier one.
set(LOVE_MSI_UPGRADE_CODE 545EC769-5773-4BCB-944F-075D27FA8198)
# The other codes are derived from it: the product's from the version, so each version is a
# product of its own; each component's from its name, the same in every version.
string(UUID LOVE_MSI_PRODUCT_CODE NAMESPACE ${LOVE_MSI_UPGRADE_CODE}
    NAME "product ${PROJECT_VERSION}" TYPE SHA1 UPPER)
string(UUID LOVE_MSI_PROGRAM_GUID NAMESPACE ${LOVE_MSI_UPGRADE_CODE} NAME "component Program"
    TYPE SHA1 UPPER)
string(UUID LOVE_MSI_PROGRAMS_GUID NAMESPACE ${LOVE_MSI_UPGRADE_CODE}
    NAME "component UserProgramsFolder" TYPE SHA1 UPPER)
string(UUID LOVE_MSI_START_MENU_GUID NAMESPACE ${LOVE_MSI_UPGRADE_CODE}
    NAME "component StartMenuEntry" TYPE SHA1 UPPER)
# Windows Installer compares the first three numbers only.
set(LOVE_MSI_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})
# Files are named relative to the build folder, where wixl runs: wixl before 0.102 (Debian 12's)
# finds no file by an absolute name.
set(LOVE_MSI_EXECUTABLE love-calculator.exe)
set(LOVE_MSI_SOURCE_NOTE SOURCE.txt)
configure_file(${LOVE_ICON_FILE} ${PROJECT_BINARY_DIR}/love-calculator.ico COPYONLY)

function(love_xml_escape variable text)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    string(REPLACE "\"" "&quot;" text "${text}")
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# LICENSES/ as directories of the .wxs, a component each, which holds its files and removes the
# folder on uninstall; identifiers are derived from the paths, which may be longer than
# identifiers can be.
set(tree)
set(references)
function(love_msi_folder folder relative depth)
    string(MD5 hash "${relative}")
    string(SUBSTRING ${hash} 0 20 hash)
    string(REPEAT "  " ${depth} indent)
    get_filename_component(name "${folder}" NAME)
    love_xml_escape(name "${name}")
    string(UUID guid NAMESPACE ${LOVE_MSI_UPGRADE_CODE} NAME "component ${relative}" TYPE SHA1
        UPPER)
    string(APPEND tree "${indent}<Directory Id=\"D${hash}\" Name=\"${name}\">\n")
    string(APPEND tree "${indent}  <Component Id=\"C${hash}\" Guid=\"${guid}\" Win64=\"yes\">\n")
    file(GLOB entries LIST_DIRECTORIES true RELATIVE ${PROJECT_BINARY_DIR} "${folder}/*")
    list(SORT entries)
    set(folders)
    foreach(entry IN LISTS entries)
        if(IS_DIRECTORY "${PROJECT_BINARY_DIR}/${entry}")
            list(APPEND folders "${PROJECT_BINARY_DIR}/${entry}")
            continue()
        endif()
        get_filename_component(file_name "${entry}" NAME)
        string(MD5 file_hash "${relative}/${file_name}")
        string(SUBSTRING ${file_hash} 0 20 file_hash)
        love_xml_escape(file_name "${file_name}")
        love_xml_escape(source "${entry}")
        string(APPEND tree "${indent}    <File Id=\"F${file_hash}\" Name=\"${file_name}\" "
            "Source=\"${source}\"/>\n")
    endforeach()
    string(APPEND tree "${indent}    <RegistryValue Root=\"HKCU\" "
        "Key=\"Software\\Love calculator\" Name=\"C${hash}\" Type=\"integer\" Value=\"1\" "
        "KeyPath=\"yes\"/>\n")
    string(APPEND tree "${indent}    <RemoveFolder Id=\"R${hash}\" On=\"uninstall\"/>\n")
    string(APPEND tree "${indent}  </Component>\n")
    set(references "${references}      <ComponentRef Id=\"C${hash}\"/>\n")
    foreach(child IN LISTS folders)
        get_filename_component(child_name "${child}" NAME)
        math(EXPR child_depth "${depth} + 1")
        love_msi_folder("${child}" "${relative}/${child_name}" ${child_depth})
    endforeach()
    string(APPEND tree "${indent}</Directory>\n")
    set(tree "${tree}" PARENT_SCOPE)
    set(references "${references}" PARENT_SCOPE)
endfunction()
love_msi_folder(${licences} LICENSES 6)
string(REGEX REPLACE "\n$" "" LOVE_MSI_LICENCE_TREE "${tree}")
string(REGEX REPLACE "\n$" "" LOVE_MSI_LICENCE_REFS "${references}")
love_xml_escape(LOVE_MSI_EXECUTABLE "${LOVE_MSI_EXECUTABLE}")
love_xml_escape(LOVE_MSI_SOURCE_NOTE "${LOVE_MSI_SOURCE_NOTE}")
configure_file(${PROJECT_SOURCE_DIR}/resources/love-calculator.wxs.in
    ${PROJECT_BINARY_DIR}/love-calculator.wxs @ONLY)

if(wixl_FOUND)
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${LOVE_WINDOWS_MSI}
        COMMAND ${LOVE_TOOL_wixl} --arch x64 -o ${LOVE_WINDOWS_MSI} love-calculator.wxs
        WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
        DEPENDS love-calculator ${PROJECT_BINARY_DIR}/SOURCE.txt
            ${PROJECT_BINARY_DIR}/love-calculator.wxs ${licence_paths} ${LOVE_ICON_FILE}
        COMMENT "Making the installer ${LOVE_WINDOWS_MSI}" VERBATIM)
    add_custom_target(love_windows_msi ALL DEPENDS ${PROJECT_BINARY_DIR}/${LOVE_WINDOWS_MSI})
    add_dependencies(love_windows_msi love_windows_source_note)
endif()
