#ifndef ORVEX_PIPELINE_MEMORYPOLICY_H
#define ORVEX_PIPELINE_MEMORYPOLICY_H

// Keeps memory that the pipeline releases inside the process. Every 200 ms a
// snapshot of megabytes and a video batch are built and the previous ones freed;
// by default the C library hands such memory back to the system and faults it in
// again on the next build, which costs more than building the snapshot itself.
// Called once at program start-up, before any thread exists.
void keepReleasedMemory();

#endif
