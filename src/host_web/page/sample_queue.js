// The page's sound queue: chunks of 44100 Hz 16-bit stereo frames mixed by
// the game, played in order. Loaded twice: as an AudioWorklet module, where
// it registers the processor that plays the queue on the audio thread, and
// as a plain script, where the page's ScriptProcessor fallback uses the same
// reader on the main thread.
'use strict';

class SampleQueue {
  constructor(sourceRate, outputRate) {
    this.chunks = [];
    this.position = 0;  // in source frames, within the first chunk
    this.step = sourceRate / outputRate;  // 1 unless the browser refused a 44100 Hz context
    this.played = 0;  // source frames played (or skipped) so far
  }

  push(chunk) {
    this.chunks.push(chunk);
  }

  // Fills the output channels; silence where the queue has run dry.
  read(left, right) {
    let chunk = this.chunks[0];
    for (let i = 0; i < left.length; ++i) {
      if (!chunk) {
        left[i] = 0;
        right[i] = 0;
        continue;
      }
      const frame = Math.floor(this.position) * 2;
      left[i] = chunk[frame] / 32768;
      right[i] = chunk[frame + 1] / 32768;
      this.position += this.step;
      while (chunk && this.position >= chunk.length / 2) {
        this.position -= chunk.length / 2;
        this.played += chunk.length / 2;
        this.chunks.shift();
        chunk = this.chunks[0];
      }
    }
  }
}

if (typeof registerProcessor === 'function') {
  // Tells the page how far it has played about every 1024 frames, so the
  // page knows how much is still queued.
  class QueueProcessor extends AudioWorkletProcessor {
    constructor(options) {
      super();
      this.queue = new SampleQueue(options.processorOptions.sourceRate, sampleRate);
      this.reported = 0;
      this.open = true;
      this.port.onmessage = (event) => {
        if (event.data === 'close') this.open = false;
        else this.queue.push(event.data);
      };
    }

    process(inputs, outputs) {
      const channels = outputs[0];
      this.queue.read(channels[0], channels[1] || channels[0]);
      if (this.queue.played - this.reported >= 1024) {
        this.reported = this.queue.played;
        this.port.postMessage(this.reported);
      }
      return this.open;
    }
  }
  registerProcessor('quobble-queue', QueueProcessor);
}
