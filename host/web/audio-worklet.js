// The sound of the game in Web Audio: the page's frame loop pulls the mixer's samples from the
// module and posts them here; this processor plays them in order. With nothing queued it plays
// silence (an underrun is heard as a gap, never as a repeat); a queue grown past its limit
// drops its oldest samples so the sound stays close to the picture.
class LumisetteAudio extends AudioWorkletProcessor {
  constructor() {
    super();
    this.chunks = [];   // Float32Array, interleaved stereo
    this.offset = 0;    // into chunks[0], in samples
    this.queued = 0;    // frames queued
    this.limit = sampleRate / 4;
    this.port.onmessage = (e) => {
      if (!(e.data instanceof Float32Array) || e.data.length % 2 !== 0) return;
      this.chunks.push(e.data);
      this.queued += e.data.length / 2;
      while (this.queued > this.limit && this.chunks.length > 1) {
        const dropped = this.chunks.shift();
        this.queued -= (dropped.length - this.offset) / 2;
        this.offset = 0;
      }
    };
  }

  process(inputs, outputs) {
    const out = outputs[0];
    const left = out[0];
    const right = out[1] || out[0];
    for (let i = 0; i < left.length; i++) {
      const chunk = this.chunks[0];
      if (!chunk) {
        left[i] = 0;
        right[i] = 0;
        continue;
      }
      left[i] = chunk[this.offset];
      right[i] = chunk[this.offset + 1];
      this.offset += 2;
      this.queued -= 1;
      if (this.offset >= chunk.length) {
        this.chunks.shift();
        this.offset = 0;
      }
    }
    return true;
  }
}

registerProcessor('lumisette-audio', LumisetteAudio);
