// Win32 helpers shared by the deliverables.
