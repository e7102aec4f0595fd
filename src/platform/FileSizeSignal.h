#pragma once

// Under a file size limit (ulimit -f) a write past it raises SIGXFSZ, whose default ends the
// program without a word, and with it the settings it was saving. Ignored, the write fails with
// EFBIG instead and is reported as any failed save. Call at program start.
void ignoreFileSizeSignal();
