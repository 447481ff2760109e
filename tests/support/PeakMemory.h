#pragma once
// The resident memory of this process (Linux): VmRSS (now) or VmHWM (the peak) of
// /proc/self/status in kB, -1 when it cannot be read; and the peak set back to what is resident
// now (clear_refs 5), false when the system does not let it.
long ProcessStatusKb(const char* field);
bool ResetPeakMemory();
