; The peer of the install benchmark: an NSIS installer of the same tree,
; zlib-compressed, x64, that installs silently (/S /D=FOLDER), puts a
; desktop shortcut in place and starts the same program, as ours does.
;   makensis -DTREE=DIR -DOUTFILE=FILE -DPROGRAM=NAME.exe nsis-installer.nsi
Unicode true
Target amd64-unicode
SetCompressor zlib
Name "Bench"
OutFile "${OUTFILE}"
InstallDir "C:\bench-nsis"
RequestExecutionLevel user
ShowInstDetails nevershow

Section
  SetOutPath "$INSTDIR"
  File /r "${TREE}\*.*"
  CreateShortcut "$DESKTOP\Bench NSIS.lnk" "$INSTDIR\${PROGRAM}"
  Exec '"$INSTDIR\${PROGRAM}" --exit'
SectionEnd
