#pragma once

// The two files a check is made of.
enum class FileKind { Scan, Transcription };
