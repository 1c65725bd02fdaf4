#pragma once
// The texts of a workbook as the reader keeps them, and which text of a
// shared or inline string counts.
#include "office/LeituraPartes.h"

#include <QString>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::office::detalhe {

// Texts kept one after another in blocks of a fixed size, each text known by
// its index: no allocation per text, and never more than one block unused.
class Textos {
public:
    // Starts a new text at the end; what is added until fechar() or
    // descartar() belongs to it.
    void abrir() { inicio_ = tamanho_; }
    void acrescentar(std::string_view s, Memoria& m)
    {
        while (!s.empty()) {
            const std::size_t dentro = tamanho_ % kBloco;
            if (tamanho_ / kBloco >= blocos_.size()) {
                blocos_.push_back(std::make_unique_for_overwrite<char[]>(kBloco));
                m.mais(kBloco);
            }
            const std::size_t k = std::min(s.size(), kBloco - dentro);
            std::memcpy(blocos_[tamanho_ / kBloco].get() + dentro, s.data(), k);
            tamanho_ += k;
            s.remove_prefix(k);
        }
    }
    std::size_t aberto() const { return tamanho_ - inicio_; }
    // The open text, when it has at most `maximo` bytes (else empty).
    std::string abertoCurto(std::size_t maximo) const
    {
        return aberto() <= maximo ? bytes(inicio_, aberto()) : std::string();
    }
    std::uint32_t fechar(Memoria& m)
    {
        refs_.push_back({std::uint32_t(inicio_), std::uint32_t(aberto())});
        m.mais(sizeof(Ref));
        inicio_ = tamanho_;
        return std::uint32_t(refs_.size() - 1);
    }
    // Forgets the open text; its blocks stay for the next one.
    void descartar() { tamanho_ = inicio_; }

    std::size_t quantos() const { return refs_.size(); }
    bool vazio(std::size_t i) const { return refs_[i].tamanho == 0; }
    QString texto(std::size_t i) const
    {
        const Ref& r = refs_[i];
        return QString::fromStdString(bytes(r.inicio, r.tamanho));
    }

private:
    static constexpr std::size_t kBloco = 64 * 1024;
    // The budget keeps every text of a workbook below 4 GiB.
    static_assert(kOrcamentoBytesPlanilha < (1ull << 32));
    struct Ref {
        std::uint32_t inicio, tamanho;
    };

    std::string bytes(std::size_t de, std::size_t n) const
    {
        std::string out(n, '\0');
        for (std::size_t feito = 0; feito < n;) {
            const std::size_t p = de + feito, dentro = p % kBloco;
            const std::size_t k = std::min(n - feito, kBloco - dentro);
            std::memcpy(out.data() + feito, blocos_[p / kBloco].get() + dentro, k);
            feito += k;
        }
        return out;
    }

    std::vector<std::unique_ptr<char[]>> blocos_;
    std::deque<Ref> refs_;
    std::size_t inicio_ = 0, tamanho_ = 0;
};

// Inside <si> or <is>: the text of every <t> that stands right there or in
// runs (<r>), leaving phonetic hints and anything else out.
class TextoRico {
public:
    void inicio(std::string_view nome)
    {
        const bool r = nome == "r", t = nome == "t";
        if (fora_ == 0 && r) {
            pilha_.push_back('r');
        } else {
            pilha_.push_back(fora_ == 0 && t ? 't' : 'x');
            ++fora_;
        }
    }
    void fim()
    {
        if (pilha_.back() != 'r')
            --fora_;
        pilha_.pop_back();
    }
    bool coletando() const { return fora_ == 1 && pilha_.back() == 't'; }
    void reiniciar()
    {
        pilha_.clear();
        fora_ = 0;
    }

private:
    std::vector<char> pilha_;
    int fora_ = 0; // open elements that are not runs
};

} // namespace tavrin::office::detalhe
