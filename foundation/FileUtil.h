// File and folder operations of the work folder and beyond.
#pragma once

#include "platform/Platform.h"

class CWnd;

// Work-folder operations: G_strWorkPath + name.
// Writes the joined path into out (at most 300 bytes with the terminator).
V3D_API void get_full_path_name(const char* name, char* out);
// The same into out of size bytes (cut at a character boundary).
V3D_API void get_full_path_name(const char* name, char* out, int size);
// Copies from to to in the work folder, replacing an existing target; non-zero on success.
V3D_API int CopyFile_InWorkPath(const char* from, const char* to);
// Deletes the file; a missing file is not reported.
V3D_API void RemoveFile_InWorkPath(const char* name);
// Renames; an existing target makes it fail, reported with code 301.
V3D_API void RenameFile_InWorkPath(const char* from, const char* to);

// 1 when the path can be opened for reading.
V3D_API int if_file_exist(const char* path);
// 1 when both files open and hold the same bytes.
V3D_API int FileCompare(const char* path1, const char* path2);
// Deletes the files of folder matching pattern (wildcards); 1 when something matched and
// every matched file was removed, 0 when nothing matched or a deletion failed. Folders are
// not matched.
V3D_API int remove_files(CString folder, const char* pattern);
// Copies the files of fromFolder matching pattern into toFolder, never replacing a target.
V3D_API void copy_files(CString fromFolder, CString toFolder, const char* pattern);
// Writes the bytes of the resource of that type and name in the current resource module to
// path; 1 when written, 0 when the resource does not exist or the file cannot be created.
V3D_API int SaveResouceDataToFile(CString type, CString name, CString path);
// The path with its extension replaced by ext in upper case; the rest keeps its case.
V3D_API CString ConfirmFileExt(CString path, CString ext);

// Creates the folder and every missing folder above it; non-zero on success.
V3D_API int MakeDirectory(CString path);
// Creates the missing folders of path up to its last separator; 1 when the whole path is then
// an existing folder. The current directory is left alone.
V3D_API int MakeMutDir(const char* path);
// The folder browser: the chosen folder with a trailing separator added when missing, or ""
// when the user cancels or the choice is no file-system folder.
V3D_API CString SelectPath(CWnd* parent, CString title);

// Folder-browser flags SelectPath asks for (together 25).
#ifndef BIF_RETURNONLYFSDIRS
#define BIF_RETURNONLYFSDIRS 0x0001
#define BIF_RETURNFSANCESTORS 0x0008
#define BIF_EDITBOX 0x0010
#endif
// The browser SelectPath shows: owner window, title text and flags; on TRUE the chosen folder
// is in chosen. The default browser is the platform's (SHBrowseForFolder); a host (or a test)
// may install its own. Returns the previous browser; null restores the default.
typedef BOOL (*V3dFolderBrowser)(HWND owner, const char* title, UINT flags, CString& chosen);
V3D_API V3dFolderBrowser V3dSetFolderBrowser(V3dFolderBrowser browser);
