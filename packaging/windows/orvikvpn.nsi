; The per-user installer of the Windows client: the run tree under %LOCALAPPDATA%\Programs\ORVIK VPN,
; a Start-menu shortcut and an uninstaller, with no administrator rights.
;
;   makensis -DVERSION=1.0.0 -DTREE=<run tree> -DOUTFILE=<setup.exe> -DICON=<orvikvpn.ico> orvikvpn.nsi
;
; The uninstaller also puts the user's proxy settings back when the client left them changed (it
; crashed or was killed while connected and was not started again): proxy_backup.json in
; %LOCALAPPDATA%\OrvikVPN holds the values from before, as the client writes it.

Unicode true
; A 64-bit installer for a 64-bit program (and one that Wine's 64-bit loader runs in the tests).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "WordFunc.nsh"

!define NAME "ORVIK VPN"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\OrvikVPN"
!define PROXY_KEY "Software\Microsoft\Windows\CurrentVersion\Internet Settings"

Name "${NAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${NAME}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
VIProductVersion "${VERSION}.1"
VIAddVersionKey "ProductName" "${NAME}"
VIAddVersionKey "CompanyName" "com.orvik.orvikvpn"
VIAddVersionKey "FileDescription" "${NAME} installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "com.orvik.orvikvpn"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\orvikvpn.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Install"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${TREE}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\orvikvpn.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "com.orvik.orvikvpn"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\orvikvpn.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Writes one value back from the backup text in $R0: null (or missing) removes it, ProxyEnable then
; becoming 0; otherwise the backed-up type and data ("0x..." for a DWORD, as `reg query` prints it).
!macro RestoreProxyValue NAME
  StrCpy $R1 ""
  ${WordFind} $R0 '"${NAME}":{"type":"' "#" $R2
  ${If} $R2 > 0
    ${WordFind2X} $R0 '"${NAME}":{"type":"' '"' "E+1" $R1
  ${EndIf}
  ${If} $R1 == ""
    ${If} "${NAME}" == "ProxyEnable"
      WriteRegDWORD HKCU "${PROXY_KEY}" "ProxyEnable" 0
    ${Else}
      DeleteRegValue HKCU "${PROXY_KEY}" "${NAME}"
    ${EndIf}
  ${Else}
    ${WordFind2X} $R0 '"${NAME}":{"type":"$R1","value":"' '"}' "E+1" $R2
    ${WordReplace} $R2 '\"' '"' "+" $R2
    ${WordReplace} $R2 '\\' '\' "+" $R2
    ${If} $R1 == "REG_DWORD"
      IntOp $R2 $R2 + 0
      WriteRegDWORD HKCU "${PROXY_KEY}" "${NAME}" $R2
    ${ElseIf} $R1 == "REG_EXPAND_SZ"
      WriteRegExpandStr HKCU "${PROXY_KEY}" "${NAME}" $R2
    ${Else}
      WriteRegStr HKCU "${PROXY_KEY}" "${NAME}" $R2
    ${EndIf}
  ${EndIf}
!macroend

Section "Uninstall"
  SetShellVarContext current
  StrCpy $R3 "$LOCALAPPDATA\OrvikVPN\proxy_backup.json"
  ${If} ${FileExists} $R3
    FileOpen $R4 $R3 r
    FileRead $R4 $R0 8192
    FileClose $R4
    !insertmacro RestoreProxyValue ProxyServer
    !insertmacro RestoreProxyValue ProxyOverride
    !insertmacro RestoreProxyValue AutoConfigURL
    !insertmacro RestoreProxyValue ProxyEnable
    Delete $R3
  ${EndIf}
  Delete "$SMPROGRAMS\${NAME}.lnk"
  RMDir /r "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
