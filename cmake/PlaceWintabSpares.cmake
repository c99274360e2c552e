# Puts the spare copies of Wintab32 that the diagnose tool repairs from beside
# the programs: WinTab32.64.dll (this build's) and WinTab32.32.dll (the i686
# build's, brought up to date here first when its folder is configured).
#   cmake -DWIN64_DLL=<x86_64 Wintab32.dll> -DWIN32_DIR=<i686 build folder> -DBIN=<bin folder> -P PlaceWintabSpares.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${WIN64_DLL} ${BIN}/WinTab32.64.dll
  COMMAND_ERROR_IS_FATAL ANY)
if(EXISTS ${WIN32_DIR}/build.ninja OR EXISTS ${WIN32_DIR}/Makefile)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WIN32_DIR} --target Wintab32 COMMAND_ERROR_IS_FATAL ANY)
endif()
if(EXISTS ${WIN32_DIR}/bin/Wintab32.dll)
  execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${WIN32_DIR}/bin/Wintab32.dll ${BIN}/WinTab32.32.dll
    COMMAND_ERROR_IS_FATAL ANY)
else()
  message(WARNING "no i686 build in ${WIN32_DIR}: WinTab32.32.dll is not placed")
endif()
