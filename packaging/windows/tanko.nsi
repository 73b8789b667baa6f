; TANKO's installer for 64-bit Windows: a per-machine install under
; Program Files with a Start-menu entry and an uninstaller that removes the
; files it installed and nothing else (the users' data in %APPDATA%\TANKO
; stays). scripts/package-windows builds it from the staged folder:
;
;   makensis -DTANKO_VERSION=25.0 -DTANKO_VERSION4=25.0.0.0 \
;     -DTANKO_FILES=files.nsh -DTANKO_ICON=tanko.ico -DTANKO_SIZE_KB=30000 \
;     -DTANKO_OUTFILE=tanko-25.0-setup.exe tanko.nsi
;
; files.nsh defines TANKO_INSTALL_FILES and TANKO_REMOVE_FILES from the
; staged files. /S installs and uninstalls without asking.

!ifndef TANKO_VERSION | TANKO_VERSION4 | TANKO_FILES | TANKO_ICON | TANKO_SIZE_KB | TANKO_OUTFILE
  !error "define TANKO_VERSION, TANKO_VERSION4, TANKO_FILES, TANKO_ICON, TANKO_SIZE_KB and TANKO_OUTFILE"
!endif

Unicode true
; The program is 64-bit, and so is the installer: its registry writes and
; $PROGRAMFILES64 then need no 32-bit redirection.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\TANKO"
!define PUBLISHER "TANKO contributors"

Name "TANKO ${TANKO_VERSION}"
OutFile "${TANKO_OUTFILE}"
InstallDir "$PROGRAMFILES64\TANKO"
InstallDirRegKey HKLM "${UNINST_KEY}" "InstallLocation"
BrandingText "TANKO ${TANKO_VERSION}"

!include LogicLib.nsh
!include x64.nsh
!include "${TANKO_FILES}"

!define MUI_ICON "${TANKO_ICON}"
!define MUI_UNICON "${TANKO_ICON}"
!define MUI_ABORTWARNING
!include MUI2.nsh

; No "start TANKO now" at the end: started from the elevated installer, the
; program would run as administrator and could keep its data in Program Files.
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first is used when Windows speaks neither.
!insertmacro MUI_LANGUAGE "Indonesian"
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${TANKO_VERSION4}"
VIFileVersion "${TANKO_VERSION4}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "TANKO"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${TANKO_VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${TANKO_VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "TANKO ${TANKO_VERSION} Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright (c) ${PUBLISHER}, MIT License"

Function .onInit
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "TANKO"
  SectionIn RO
  SetShellVarContext all

  ; An earlier install goes first, by its own uninstaller: it knows its own
  ; file list, and a file this version no longer ships would otherwise stay
  ; for good. _?= keeps it in place and makes ExecWait wait for it.
  ReadRegStr $0 HKLM "${UNINST_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\uninstall.exe"
    DetailPrint "Removing the earlier install in $0"
    ExecWait '"$0\uninstall.exe" /S _?=$0'
    Delete "$0\uninstall.exe"
    RMDir "$0"
  ${EndIf}

  !insertmacro TANKO_INSTALL_FILES
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; SetOutPath $INSTDIR (end of the file macro) is the shortcut's working folder.
  CreateShortcut "$SMPROGRAMS\TANKO.lnk" "$INSTDIR\tanko.exe" "" "$INSTDIR\tanko.ico" 0

  WriteRegStr HKLM "${UNINST_KEY}" "DisplayName" "TANKO"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayVersion" "${TANKO_VERSION}"
  WriteRegStr HKLM "${UNINST_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayIcon" "$INSTDIR\tanko.ico"
  WriteRegStr HKLM "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINST_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoRepair" 1
  WriteRegDWORD HKLM "${UNINST_KEY}" "EstimatedSize" ${TANKO_SIZE_KB}
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\TANKO.lnk"
  !insertmacro TANKO_REMOVE_FILES
  Delete "$INSTDIR\uninstall.exe"
  ; Not /r: whatever else is in the folder (a copy of the data kept beside
  ; the program) is the user's.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINST_KEY}"
SectionEnd
