# Runs at install time, when CMAKE_INSTALL_PREFIX is the prefix actually installed to: writes the
# launcher and the desktop entries with absolute paths under it. file(INSTALL) adds DESTDIR itself
# and lists the files in the install manifest, as install() would.
#
# The desktop entries start the game through the launcher: a desktop may ignore Path for the
# entry's action, and the launcher steps into the folder of the data whatever starts it. The
# second, hidden entry opens a kept game from a file manager.

function(mlyn_full_path out dir)
    if(NOT IS_ABSOLUTE "${dir}")
        set(dir "${CMAKE_INSTALL_PREFIX}/${dir}")
    endif()
    cmake_path(ABSOLUTE_PATH dir NORMALIZE)
    string(REGEX REPLACE "(.)/$" "\\1" dir "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
endfunction()

mlyn_full_path(binary_dir "${MLYN_BINARY_DIR}")
mlyn_full_path(share_dir "${MLYN_SHARE_DIR}")
mlyn_full_path(bin_dir "${MLYN_BIN_DIR}")
mlyn_full_path(applications_dir "${MLYN_APPLICATIONS_DIR}")
set(binary "${binary_dir}/mlyn")
set(launcher "${bin_dir}/mlyn")

# A single-quoted word for sh: only a single quote needs care.
function(mlyn_sh_word out text)
    string(REPLACE "'" "'\\''" text "${text}")
    set(${out} "'${text}'" PARENT_SCOPE)
endfunction()

# A desktop entry string value: backslashes are escapes there.
function(mlyn_desktop_string out text)
    string(REPLACE "\\" "\\\\" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A quoted argument of the Exec key: quoted-argument escapes, then the string escapes over them.
function(mlyn_desktop_exec_arg out text)
    string(REPLACE "\\" "\\\\" text "${text}")
    foreach(reserved "\"" "`" "$")
        string(REPLACE "${reserved}" "\\${reserved}" text "${text}")
    endforeach()
    string(REPLACE "%" "%%" text "${text}")
    mlyn_desktop_string(text "\"${text}\"")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

mlyn_sh_word(MLYN_SH_SHARE_DIR "${share_dir}")
mlyn_sh_word(MLYN_SH_BINARY "${binary}")
mlyn_desktop_exec_arg(MLYN_DESKTOP_EXEC "${launcher}")
mlyn_desktop_string(MLYN_DESKTOP_PATH "${share_dir}")

file(MAKE_DIRECTORY "${MLYN_WORK_DIR}")
configure_file("${MLYN_TEMPLATE_DIR}/mlyn.sh.in" "${MLYN_WORK_DIR}/mlyn" @ONLY)
set(desktop_files "${MLYN_DESKTOP_ID}.desktop" "${MLYN_DESKTOP_ID}.Open.desktop")
foreach(desktop_file IN LISTS desktop_files)
    configure_file("${MLYN_TEMPLATE_DIR}/${desktop_file}.in" "${MLYN_WORK_DIR}/${desktop_file}" @ONLY)
endforeach()

file(INSTALL DESTINATION "${bin_dir}" TYPE PROGRAM FILES "${MLYN_WORK_DIR}/mlyn")
list(TRANSFORM desktop_files PREPEND "${MLYN_WORK_DIR}/")
file(INSTALL DESTINATION "${applications_dir}" TYPE FILE FILES ${desktop_files})
