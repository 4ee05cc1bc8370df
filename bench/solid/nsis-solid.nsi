; The peer of the solid benchmark: an NSIS installer of the same tree in one
; solid LZMA stream with a 64 MB dictionary, NSIS's smallest setting.
;   makensis -DTREE=DIR -DOUTFILE=FILE nsis-solid.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
SetCompressorDictSize 64
Name "Bench"
OutFile "${OUTFILE}"
InstallDir "C:\bench-nsis"
RequestExecutionLevel user
ShowInstDetails nevershow

Section
  SetOutPath "$INSTDIR"
  File /r "${TREE}\*.*"
SectionEnd
