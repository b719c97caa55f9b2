#include "tools/demo-service/session.h"

#include "tools/demo-service/videotex_codes.h"
#include "tools/demo-service/videotex_text.h"

namespace corvil::demo {

Session::Session(Options options, Clock::time_point now)
    : options_(options), started_(now), last_key_(now) {}

std::string_view Session::page() const {
  if (waiting_) return waiting_->name;
  return page_ ? page_->name : std::string_view();
}

void Session::Send(std::string_view data) { out_ += telnet_.Escape(data); }

std::string Session::Start(Clock::time_point now) {
  started_ = now;
  last_key_ = now;
  // A BBS terminal answers this; a Videotex one ignores it.
  Send(kAskCursorPosition);
  Show(*FindPage(page::kWelcome), now);
  return std::move(out_);
}

std::string Session::Receive(std::string_view bytes, Clock::time_point now) {
  if (!bytes.empty()) received_ = true;
  std::string reply;
  std::string data = telnet_.Receive(bytes, reply);
  out_ += reply;
  // A terminal on a raw line may send its parity bit; the service's line
  // carries 7-bit Videotex.
  if (!telnet_.active())
    for (char& ch : data) ch = static_cast<char>(ch & 0x7F);
  for (const InputEvent& e : input_.Feed(data)) {
    if (finished_) break;
    OnEvent(e, now);
  }
  return std::move(out_);
}

std::string Session::Tick(Clock::time_point now) {
  // A visit that is over sends nothing more, not even the frames still due
  // of its last page (CONNEXION/FIN before the BBS screen's second frame).
  if (finished_) return std::move(out_);
  if (!received_ && now - started_ >= options_.first_input_limit) {
    finished_ = true;
    return {};
  }
  if (waiting_ && now >= identification_deadline_) Render(*waiting_, now);
  while (!due_.empty() && due_.front().at <= now) {
    Send(due_.front().bytes);
    due_.pop_front();
  }
  if (now - last_key_ >= options_.idle_limit) {
    if (bbs_)
      Send("\x1b[0m\x0c");
    else
      Render(*FindPage(page::kGoodbye), now);
    finished_ = true;
  }
  return std::move(out_);
}

std::optional<Session::Clock::time_point> Session::NextDeadline() const {
  if (finished_) return std::nullopt;
  Clock::time_point next = last_key_ + options_.idle_limit;
  if (!received_ && started_ + options_.first_input_limit < next)
    next = started_ + options_.first_input_limit;
  if (waiting_ && identification_deadline_ < next) next = identification_deadline_;
  if (!due_.empty() && due_.front().at < next) next = due_.front().at;
  return next;
}

void Session::LeavePage() {
  // Undo what the previous page left the terminal in.
  Vdt cleanup(Columns());
  if (roll_used_) cleanup.RollOff();
  if (in_80_columns_) cleanup.Columns40();
  // CSI { returns a terminal in the Unix mode to 40 columns.
  if (in_unix_mode_) cleanup.Raw("\x1b[0m\x1b[r\x1b[{");
  Send(cleanup.Bytes());
  in_unix_mode_ = false;
  roll_used_ = false;
  in_80_columns_ = false;
  due_.clear();
  field_.reset();
  typed_.clear();
}

void Session::Show(const Page& p, Clock::time_point now) {
  LeavePage();
  if (!p.asks_identification) {
    Render(p, now);
    return;
  }
  // The page shows the answer: ask first, draw when it comes (or not).
  context_.identification_answered = false;
  context_.identification.clear();
  Send(vdt::kAskIdentification);
  waiting_ = &p;
  identification_deadline_ = now + options_.identification_wait;
}

void Session::Render(const Page& p, Clock::time_point now) {
  LeavePage();
  const Vdt v = p.build(context_);
  Clock::time_point at = now;
  bool first = true;
  for (const Frame& f : v.frames()) {
    if (first) {
      Send(f.bytes);
      first = false;
      continue;
    }
    at += f.delay;
    due_.push_back({at, f.bytes});
  }
  page_ = &p;
  waiting_ = nullptr;
  field_ = v.field();
  typed_.clear();
  roll_used_ = v.uses_roll();
  in_80_columns_ = v.columns() == 80;
  in_unix_mode_ = v.uses_unix_mode();
}

void Session::OnEvent(const InputEvent& e, Clock::time_point now) {
  switch (e.kind) {
    case InputEvent::Kind::Identification:
      context_.identification_answered = true;
      context_.identification = e.identification;
      if (waiting_) Render(*waiting_, now);
      return;
    case InputEvent::Kind::CursorReport:
      // Only the first answer, before anything was typed, chooses the BBS.
      if (!bbs_ && page() == page::kWelcome) {
        bbs_ = true;
        Render(*FindPage(page::kBbs), now);
      }
      return;
    case InputEvent::Kind::Key:
      last_key_ = now;
      if (waiting_) return;
      if (bbs_)
        OnBbsKey(e.key, now);
      else
        OnKey(e.key, now);
      return;
    case InputEvent::Kind::Char:
      last_key_ = now;
      if (waiting_) return;
      if (bbs_)
        OnBbsChar(e.ch, now);
      else
        OnChar(e.ch);
      return;
  }
}

void Session::OnKey(Key key, Clock::time_point now) {
  due_.clear();  // a key stops an animation where it is
  const Page& menu = *FindPage(page::kMenu);
  switch (key) {
    case Key::Envoi:
      OnEnvoi(now);
      return;
    case Key::Suite:
      if (field_ && page_->suite)
        TakeField(page_->suite, now);
      else if (!page_->next.empty())
        Show(*FindPage(page_->next), now);
      else
        ShowStatus("Dernière page : SOMMAIRE pour le menu");
      return;
    case Key::Retour:
      if (!page_->prev.empty())
        Show(*FindPage(page_->prev), now);
      else if (page_->help)
        Show(origin_ ? *origin_ : menu, now);
      else if (page_ == &menu)
        Show(*FindPage(page::kWelcome), now);
      else
        Show(menu, now);
      return;
    case Key::Repetition:
      Show(*page_, now);
      return;
    case Key::Guide:
      if (page_->help) {
        Show(origin_ ? *origin_ : menu, now);
      } else {
        origin_ = page_;
        Show(*FindPage(page::kGuide), now);
      }
      return;
    case Key::Sommaire:
      Show(menu, now);
      return;
    case Key::Annulation:
      if (field_) ClearField();
      return;
    case Key::Correction:
      if (field_ && !typed_.empty()) {
        typed_.pop_back();
        const int col = field_->col + static_cast<int>(typed_.size());
        Vdt v(Columns());
        v.Pos(field_->row, col).Fg(field_->colour).Repeat(static_cast<char32_t>(field_->filler), 1);
        v.Pos(field_->row, col);
        Send(v.Bytes());
      }
      return;
    case Key::ConnexionFin:
      Render(*FindPage(page::kGoodbye), now);
      finished_ = true;
      return;
  }
}

// A BBS terminal shows no Videotex page: its keys redraw its screen, and
// CONNEXION/FIN ends the visit.
void Session::OnBbsKey(Key key, Clock::time_point now) {
  if (key == Key::ConnexionFin) {
    Send("\x1b[0m\x0c");
    finished_ = true;
    return;
  }
  Render(*FindPage(page::kBbs), now);
}

// "d" on the BBS screen sends the long text.
void Session::OnBbsChar(char32_t ch, Clock::time_point now) {
  if (ch == U'd' || ch == U'D') Render(*FindPage(page::kBbsLongText), now);
}

void Session::OnEnvoi(Clock::time_point now) {
  if (!field_ || !page_->envoi) {
    if (!page_->next.empty())
      Show(*FindPage(page_->next), now);
    else
      ShowStatus("SOMMAIRE pour revenir au menu");
    return;
  }
  TakeField(page_->envoi, now);
}

void Session::TakeField(EnvoiReply (*handler)(std::string_view, PageContext&),
                        Clock::time_point now) {
  std::string text;
  for (char32_t ch : typed_) AppendUtf8(text, ch);
  const EnvoiReply reply = handler(text, context_);
  if (!reply.go_to.empty()) {
    if (const Page* p = FindPage(reply.go_to)) {
      Show(*p, now);
      return;
    }
  }
  if (reply.update && page_->update) Send(page_->update(context_).Bytes());
  if (!reply.status.empty()) ShowStatus(reply.status);
  ClearField();
  transfer_ = reply.transfer;
}

Transfer Session::TakeTransfer() {
  const Transfer t = transfer_;
  transfer_ = Transfer::None;
  return t;
}

std::string Session::TransferEnded(std::string_view outcome, Clock::time_point now) {
  last_key_ = now;
  // The transfer's signature and lines were shown by the terminal: the page
  // is drawn again with the outcome.
  if (page_ != nullptr) Render(*page_, now);
  ShowStatus(outcome);
  return std::move(out_);
}

void Session::OnChar(char32_t ch) {
  if (!field_ || ch < 0x20 || ch == 0x7F) return;
  if (static_cast<int>(typed_.size()) >= field_->width) {
    Send(std::string(1, vdt::BEL));
    return;
  }
  // Echo: the terminal shows only what the service sends back.
  std::string one;
  AppendUtf8(one, ch);
  Vdt v(Columns());
  v.Pos(field_->row, field_->col + static_cast<int>(typed_.size())).Fg(field_->colour).Text(one);
  Send(v.Bytes());
  typed_ += ch;
}

void Session::ShowStatus(std::string_view text) {
  Vdt v(Columns());
  v.Status(text);
  if (field_) v.Beep();
  Send(v.Bytes());
}

void Session::ClearField() {
  typed_.clear();
  Vdt v(Columns());
  v.Pos(field_->row, field_->col).Fg(field_->colour);
  v.Repeat(static_cast<char32_t>(field_->filler), field_->width).Pos(field_->row, field_->col);
  Send(v.Bytes());
}

}  // namespace corvil::demo
