#include "office/FolhaPlanilha.h"

#include <QString>
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <tuple>
#include <vector>

namespace tavrin::office::detalhe {

namespace {

// A row number as the format writes it: its leading digits, 0 when there are none.
int inteiro(const char* s)
{
    const long v = std::strtol(s, nullptr, 10);
    return int(std::clamp<long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The longest value text read as a number or a shared string's index.
constexpr std::size_t kValorCurto = 400;
// Excel's own limit for a formula's text; anything longer is not kept.
constexpr std::size_t kFormulaMaxima = 8192;

class LeitorFolha : public Leitor {
public:
    LeitorFolha(Leitura& l, const std::string& parte, DadosFolha& dados, const Textos& compartilhados)
        : l_(l), parte_(parte), dados_(dados), compartilhados_(compartilhados)
    {}
    void inicio(int profundidade, std::string_view nome, const char** atributos) override
    {
        if (profundidade <= 3) {
            caminho_.resize(std::size_t(profundidade - 1));
            caminho_.push_back(std::string(nome));
            if (profundidade == 3 && nome == "row" && caminho_[0] == "worksheet" && caminho_[1] == "sheetData")
                iniciarLinha(atributos);
            return;
        }
        if (!emLinha_)
            return;
        if (profundidade == 4) {
            if (nome == "c")
                iniciarCelula(atributos);
            return;
        }
        if (!emCelula_)
            return;
        if (profundidade == 5) {
            if (nome == "v" && !vLido_ && !inline_) {
                emValor_ = true;
            } else if (nome == "f") {
                emFormula_ = true;
                formula_.clear();
            } else if (nome == "is" && !isLido_ && inline_) {
                emInline_ = true;
                rico_.reiniciar();
            }
        } else if (emInline_) {
            rico_.inicio(nome);
        }
    }
    void fim(int profundidade, std::string_view) override
    {
        if (profundidade == 3) {
            emLinha_ = false;
        } else if (profundidade == 4 && emCelula_) {
            concluirCelula();
        } else if (profundidade == 5) {
            if (emFormula_ && !formula_.empty()) {
                dados_.formulas.push_back({std::int32_t(linhaCelula_), std::uint16_t(coluna_), formula_});
                l_.memoria.mais(sizeof(FormulaCelula) + formula_.size());
            }
            emFormula_ = false;
            if (emValor_)
                vLido_ = true;
            if (emInline_)
                isLido_ = true;
            emValor_ = emInline_ = false;
        } else if (emInline_) {
            rico_.fim();
        }
    }
    void texto(std::string_view s) override
    {
        if (emValor_ || (emInline_ && rico_.coletando()))
            dados_.textos.acrescentar(s, l_.memoria);
        else if (emFormula_ && formula_.size() + s.size() <= kFormulaMaxima)
            formula_.append(s);
    }

private:
    void iniciarLinha(const char** atributos)
    {
        const char* r = atributo(atributos, "r");
        linha_ = r ? inteiro(r) : linha_ + 1;
        if (linha_ < 1)
            falhar(QStringLiteral("Planilha inválida: número de linha malformado."));
        if (linha_ > kUltimaLinhaPlanilha)
            falhar(QStringLiteral("Planilha inválida: linha além da última."));
        coluna_ = 0;
        emLinha_ = true;
    }
    void iniciarCelula(const char** atributos)
    {
        linhaCelula_ = linha_;
        if (const char* r = atributo(atributos, "r"))
            std::tie(linhaCelula_, coluna_) = parseCellReference(QString::fromUtf8(r));
        else if (++coluna_ > kUltimaColunaPlanilha)
            falhar(QStringLiteral("Planilha inválida: coluna além da última."));
        const char* t = atributo(atributos, "t");
        tipo_ = t ? t : "";
        inline_ = tipo_ == "inlineStr";
        emCelula_ = true;
        vLido_ = isLido_ = emValor_ = emInline_ = false;
        dados_.textos.abrir();
    }
    void guardar(TipoCelula tipo, std::uint64_t valor)
    {
        l_.contarCelulas(1, parte_);
        dados_.celulas.push_back({std::int32_t(linhaCelula_), std::uint16_t(coluna_), tipo, valor});
        l_.memoria.mais(sizeof(Celula));
    }
    void concluirCelula()
    {
        emCelula_ = false;
        Textos& t = dados_.textos;
        if (tipo_ == "s") {
            const QString v = QString::fromStdString(t.abertoCurto(kValorCurto));
            const bool curto = t.aberto() <= kValorCurto;
            t.descartar();
            bool ok = false;
            const int indice = v.toInt(&ok);
            if (!curto || !ok || indice < 0 || std::size_t(indice) >= compartilhados_.quantos())
                falhar(QStringLiteral("Planilha inválida: texto compartilhado %1 inexistente.")
                           .arg(curto ? v : QStringLiteral("(longo)")));
            if (!compartilhados_.vazio(std::size_t(indice)))
                guardar(TipoCelula::Compartilhado, std::uint64_t(indice));
            return;
        }
        if (t.aberto() == 0) {
            t.descartar();
            return;
        }
        if (!inline_ && tipo_ != "str" && tipo_ != "e" && tipo_ != "b" && t.aberto() <= kValorCurto) {
            bool ok = false;
            const double d = QString::fromStdString(t.abertoCurto(kValorCurto)).toDouble(&ok);
            if (ok) {
                t.descartar();
                guardar(TipoCelula::Numero, std::bit_cast<std::uint64_t>(d));
                return;
            }
        }
        guardar(TipoCelula::Texto, t.fechar(l_.memoria));
    }

    Leitura& l_;
    const std::string parte_;
    DadosFolha& dados_;
    const Textos& compartilhados_;
    std::vector<std::string> caminho_;
    TextoRico rico_;
    std::string tipo_;
    int linha_ = 0, linhaCelula_ = 0, coluna_ = 0;
    bool emLinha_ = false, emCelula_ = false, inline_ = false;
    bool vLido_ = false, isLido_ = false, emValor_ = false, emInline_ = false;
    bool emFormula_ = false;
    std::string formula_;
};

// Cells in row and column order, the last one written kept where two share
// a place. A sheet written in order (every real one) is only checked.
void ordenar(std::deque<Celula>& c, Memoria& m)
{
    bool emOrdem = true;
    for (std::size_t i = 1; i < c.size() && emOrdem; ++i)
        emOrdem = antes(c[i - 1], c[i]);
    if (emOrdem)
        return;
    const std::uint64_t temporario = c.size() * sizeof(Celula);
    m.mais(temporario);
    std::stable_sort(c.begin(), c.end(), antes);
    m.menos(temporario);
    auto saida = c.begin();
    for (auto it = c.begin(); it != c.end();) {
        auto ultimo = it;
        while (std::next(ultimo) != c.end() && !antes(*ultimo, *std::next(ultimo)))
            ++ultimo;
        *saida++ = *ultimo;
        it = std::next(ultimo);
    }
    c.erase(saida, c.end());
}

} // namespace

std::shared_ptr<DadosFolha> lerFolha(zip_t* z, const std::string& parte, Leitura& l, const Textos& compartilhados)
{
    auto dados = std::make_shared<DadosFolha>();
    const std::uint64_t lidosAntes = l.bytes;
    LeitorFolha leitor(l, parte, *dados, compartilhados);
    lerParte(z, parte, leitor, l);
    dados->bytes = l.bytes - lidosAntes;
    ordenar(dados->celulas, l.memoria);
    return dados;
}

} // namespace tavrin::office::detalhe
