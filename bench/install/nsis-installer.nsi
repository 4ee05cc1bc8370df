; The peer of the install benchmark: an NSIS installer of the same tree,
; x64, that installs silently (/S /D=FOLDER), puts a desktop shortcut in
; place and starts the same program, as ours does. zlib-compressed, as
; ours deflates each file; with -DSOLID, one solid LZMA stream with a 64 MB
; dictionary, NSIS's smallest setting, the peer of `build --solid`.
;   makensis [-DSOLID] -DTREE=DIR -DOUTFILE=FILE -DPROGRAM=NAME.exe nsis-installer.nsi
Unicode true
Target amd64-unicode
!ifdef SOLID
SetCompressor /SOLID lzma
SetCompressorDictSize 64
!else
SetCompressor zlib
!endif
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
