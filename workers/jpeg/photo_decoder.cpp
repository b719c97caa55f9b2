#include "workers/jpeg/photo_decoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <jerror.h>
#include <jpeglib.h>

namespace corvil::jpeg {
namespace {

using transfer::BitmapHeader;

constexpr int kSourceBuffer = 32;
constexpr int kRefillBytes = 30;  // gathered per refill, to keep libjpeg's calls few

// The data source: bytes pulled from the input, a few at a time.
struct Source {
  jpeg_source_mgr pub;
  PhotoInput* input;
  JOCTET buffer[kSourceBuffer];
  bool start_of_file;
  bool end_of_data;
  bool first_pull;
  bool after_ff;  // the last buffer ended with 0xFF
};

void InitSource(j_decompress_ptr cinfo) {
  Source* s = reinterpret_cast<Source*>(cinfo->src);
  s->start_of_file = true;
  s->end_of_data = false;
  s->first_pull = true;
  s->after_ff = false;
}

boolean FillInputBuffer(j_decompress_ptr cinfo) {
  Source* s = reinterpret_cast<Source*>(cinfo->src);
  size_t n = 0;
  JOCTET* b = s->buffer;
  if (s->end_of_data) {
    b[n++] = 0xFF, b[n++] = JPEG_EOI;
  } else if (s->start_of_file) {
    b[n++] = 0xFF, b[n++] = 0xD8;  // the host took these two
  } else {
    int c = s->input->PullByte(kSilenceTenths);
    // A marker follows the start of the image: anything else is not JPEG
    // data, and libjpeg would skip the page's bytes up to the next 0xFF.
    if (s->first_pull && c >= 0 && c != 0xFF) ERREXIT(cinfo, JERR_NO_SOI);
    s->first_pull = false;
    if (c < 0) {
      WARNMS(cinfo, JWRN_JPEG_EOF);
      b[n++] = 0xFF, b[n++] = JPEG_EOI;
      s->end_of_data = true;
    } else {
      b[n++] = static_cast<JOCTET>(c);
      if (s->after_ff && c == JPEG_EOI) s->end_of_data = true;
      // A byte 0xFF is always followed by one more: the marker it starts
      // may be the end of the image, which ends the data at once. Fill
      // bytes (0xFF after 0xFF) may outlast the buffer: then the byte after
      // them is looked at in the next refill.
      while (!s->end_of_data && (n < kRefillBytes || (b[n - 1] == 0xFF && n < kSourceBuffer))) {
        const bool after_ff = b[n - 1] == 0xFF;
        c = s->input->PullByte(kSilenceTenths);
        if (c < 0) {
          WARNMS(cinfo, JWRN_JPEG_EOF);
          if (!after_ff) b[n++] = 0xFF;
          b[n++] = JPEG_EOI;
          s->end_of_data = true;
          break;
        }
        b[n++] = static_cast<JOCTET>(c);
        if (after_ff && c == JPEG_EOI) {
          s->end_of_data = true;
          break;
        }
      }
      s->after_ff = !s->end_of_data && b[n - 1] == 0xFF;
    }
  }
  s->start_of_file = false;
  s->pub.next_input_byte = b;
  s->pub.bytes_in_buffer = n;
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
  Source* s = reinterpret_cast<Source*>(cinfo->src);
  if (count <= 0) return;
  while (count > static_cast<long>(s->pub.bytes_in_buffer)) {
    count -= static_cast<long>(s->pub.bytes_in_buffer);
    FillInputBuffer(cinfo);
  }
  s->pub.next_input_byte += count;
  s->pub.bytes_in_buffer -= static_cast<size_t>(count);
}

void TermSource(j_decompress_ptr) {}

// Fatal errors come back to the decoding's start; messages are never shown.
struct ErrorExit {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

void ErrorExitHandler(j_common_ptr cinfo) {
  char message[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, message);
  std::longjmp(reinterpret_cast<ErrorExit*>(cinfo->err)->jump, 1);
}

void OutputMessage(j_common_ptr) {}

// Everything the decoding touches, kept out of the frame that calls setjmp.
struct Decoding {
  jpeg_decompress_struct cinfo;
  ErrorExit error;
  Source source;
  PhotoInput* input;
  PhotoOutput* output;
  int levels;
  BitmapInfo info;
  std::vector<uint8_t> header;
  std::vector<JSAMPLE> samples;
  std::vector<uint8_t> row;
  int rows_sent = 0;
  bool stopped = false;
};

void Settle(Decoding& d) {
  jpeg_decompress_struct& c = d.cinfo;
  c.out_color_space = JCS_GRAYSCALE;
  c.quantize_colors = TRUE;
  c.dither_mode = JDITHER_FS;
  c.desired_number_of_colors = d.levels;
  // A row must fit the text area it travels in: a wider picture comes out
  // at the largest scale that fits (1/8 always does).
  jpeg_calc_output_dimensions(&c);
  for (unsigned denom = 2; denom <= 8; denom *= 2) {
    const size_t width = (c.output_width + 7) / 8 * 8;
    const size_t bytes = d.levels > 16 ? width : width / 2;
    if (bytes <= kMaxRowBytes) break;
    c.scale_num = 1;
    c.scale_denom = denom;
    jpeg_calc_output_dimensions(&c);
  }
}

void SendHeader(Decoding& d) {
  jpeg_decompress_struct& c = d.cinfo;
  BitmapInfo& info = d.info;
  info.width = static_cast<int32_t>((c.output_width + 7) / 8 * 8);
  info.height = static_cast<int32_t>((c.output_height + 9) / 10 * 10);
  info.bit_count = c.actual_number_of_colors > 16 ? 8 : 4;
  info.colours_used = info.bit_count == 8 ? 256 : 16;
  if (c.saw_JFIF_marker && c.density_unit == 2) {
    info.x_pels_per_metre = c.X_density * 100;
    info.y_pels_per_metre = c.Y_density * 100;
  }
  std::vector<uint8_t> greys;
  for (int i = 0; i < c.actual_number_of_colors && i < static_cast<int>(info.colours_used); ++i)
    greys.push_back(c.colormap[0][i]);
  d.header = BitmapHeader(info, greys);
  const size_t pixels = static_cast<size_t>(info.height + 2) * info.row_bytes();
  d.output->Bitmap(d.header.data(), d.header.size(), pixels);
}

void SendRow(Decoding& d) {
  const size_t bytes = d.info.row_bytes();
  std::fill(d.row.begin(), d.row.end(), 0);
  if (d.info.bit_count == 8) {
    std::memcpy(d.row.data(), d.samples.data(), d.cinfo.output_width);
  } else {
    for (JDIMENSION x = 0; x < d.cinfo.output_width; ++x)
      d.row[x / 2] |= static_cast<uint8_t>((d.samples[x] & 0x0F) << (x % 2 == 0 ? 4 : 0));
  }
  d.output->Row(++d.rows_sent, d.row.data(), bytes);
}

// Returns 0 when complete, 1 after a fatal error, 2 when stopped.
int Run(Decoding* d) {
  if (setjmp(d->error.jump)) return 1;
  jpeg_decompress_struct& c = d->cinfo;
  jpeg_read_header(&c, TRUE);
  Settle(*d);
  jpeg_start_decompress(&c);
  SendHeader(*d);
  d->samples.assign(static_cast<size_t>(d->info.width), 0);
  d->row.assign(d->info.row_bytes(), 0);
  while (c.output_scanline < c.output_height) {
    if (d->output->Stopped()) return 2;
    JSAMPROW line = d->samples.data();
    if (jpeg_read_scanlines(&c, &line, 1) != 1) break;
    SendRow(*d);
  }
  jpeg_finish_decompress(&c);
  return 0;
}

}  // namespace

int GreyLevelsFor(int colours) {
  if (colours == 2) return 2;
  if (colours == 16) return 4;
  return 256;
}

DecodeResult DecodePhoto(PhotoInput& input, PhotoOutput& output, int grey_levels) {
  auto d = std::make_unique<Decoding>();
  d->input = &input;
  d->output = &output;
  d->levels = grey_levels;
  d->cinfo.err = jpeg_std_error(&d->error.pub);
  d->error.pub.error_exit = ErrorExitHandler;
  d->error.pub.output_message = OutputMessage;
  jpeg_create_decompress(&d->cinfo);
  // The original kept what did not fit its small limit in temporary files;
  // this libjpeg has no backing store, so the limit is what memory may hold
  // (JPEGMEM, read by libjpeg itself, still overrides it).
  if (d->cinfo.mem->max_memory_to_use == 0) d->cinfo.mem->max_memory_to_use = kMemoryLimit;
  d->source.pub.init_source = InitSource;
  d->source.pub.fill_input_buffer = FillInputBuffer;
  d->source.pub.skip_input_data = SkipInputData;
  d->source.pub.resync_to_restart = jpeg_resync_to_restart;
  d->source.pub.term_source = TermSource;
  d->source.pub.bytes_in_buffer = 0;
  d->source.pub.next_input_byte = nullptr;
  d->source.input = &input;
  d->cinfo.src = &d->source.pub;
  const int r = Run(d.get());
  jpeg_destroy_decompress(&d->cinfo);
  return r == 0 ? DecodeResult::Complete : r == 1 ? DecodeResult::Damaged : DecodeResult::Stopped;
}

}  // namespace corvil::jpeg
