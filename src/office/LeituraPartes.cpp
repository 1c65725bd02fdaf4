#include "office/LeituraPartes.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <expat.h>

namespace tavrin::office::detalhe {

void falhar(const QString& texto)
{
    throw XlsxError(texto.toStdString());
}

namespace {

[[noreturn]] void grandeDemais(const Leitura& l, const QString& motivo)
{
    falhar(kMsgPlanilhaGrandeDemais.arg(l.arquivo, motivo));
}

} // namespace

void Leitura::contarBytes(std::uint64_t n, const std::string& parte)
{
    bytes += n;
    if (bytes > kOrcamentoBytesPlanilha)
        grandeDemais(*this, QStringLiteral("a parte \"%1\" leva o total descompactado além de %2 MB")
                                .arg(QString::fromStdString(parte))
                                .arg(kOrcamentoBytesPlanilha / (1024 * 1024)));
}

void Leitura::contarCelulas(std::uint64_t n, const std::string& parte)
{
    celulas += n;
    if (celulas > kOrcamentoCelulasPlanilha)
        grandeDemais(*this, QStringLiteral("a parte \"%1\" leva o total além de %2 células")
                                .arg(QString::fromStdString(parte))
                                .arg(kOrcamentoCelulasPlanilha));
}

const char* atributo(const char** atributos, std::string_view nome)
{
    for (; atributos && *atributos; atributos += 2)
        if (nome == atributos[0])
            return atributos[1];
    return nullptr;
}

namespace {

constexpr std::size_t kPedacoLeitura = 64 * 1024;

// Expat's allocator takes no context: the reading under way is found here,
// with what the parser itself holds, which it may not take past
// kMemoriaAnalisadorPlanilha (a refused allocation stops it with an error).
struct MemoriaAnalisador {
    Memoria* leitura = nullptr;
    std::uint64_t propria = 0;
    bool recusada = false;

    bool cabe(std::uint64_t mais, std::uint64_t menos)
    {
        if (propria - std::min(menos, propria) + mais <= kMemoriaAnalisadorPlanilha)
            return true;
        recusada = true;
        return false;
    }
    void mais(std::uint64_t n)
    {
        propria += n;
        if (leitura)
            leitura->mais(n);
    }
    void menos(std::uint64_t n)
    {
        propria -= std::min(n, propria);
        if (leitura)
            leitura->menos(n);
    }
};
thread_local MemoriaAnalisador* memoriaAnalisador = nullptr;

// Each block carries its size ahead of it, so that what is freed is counted.
constexpr std::size_t kCabecalhoBloco = 16;

void* alocar(std::size_t n)
{
    if (memoriaAnalisador && !memoriaAnalisador->cabe(n, 0))
        return nullptr;
    auto* p = static_cast<char*>(std::malloc(n + kCabecalhoBloco));
    if (!p)
        return nullptr;
    std::memcpy(p, &n, sizeof n);
    if (memoriaAnalisador)
        memoriaAnalisador->mais(n);
    return p + kCabecalhoBloco;
}

void liberar(void* q)
{
    if (!q)
        return;
    char* p = static_cast<char*>(q) - kCabecalhoBloco;
    std::size_t n;
    std::memcpy(&n, p, sizeof n);
    if (memoriaAnalisador)
        memoriaAnalisador->menos(n);
    std::free(p);
}

void* realocar(void* q, std::size_t n)
{
    if (!q)
        return alocar(n);
    char* p = static_cast<char*>(q) - kCabecalhoBloco;
    std::size_t antes;
    std::memcpy(&antes, p, sizeof antes);
    if (memoriaAnalisador && !memoriaAnalisador->cabe(n, antes))
        return nullptr;
    auto* novo = static_cast<char*>(std::realloc(p, n + kCabecalhoBloco));
    if (!novo)
        return nullptr;
    std::memcpy(novo, &n, sizeof n);
    if (memoriaAnalisador) {
        memoriaAnalisador->mais(n);
        memoriaAnalisador->menos(antes);
    }
    return novo + kCabecalhoBloco;
}

const XML_Memory_Handling_Suite kAlocador{alocar, realocar, liberar};

// Element names may carry a namespace prefix; the local part is compared.
std::string_view local(const char* nome)
{
    const char* dois = std::strchr(nome, ':');
    return dois ? dois + 1 : nome;
}

struct EstadoAnalise {
    XML_Parser analisador;
    Leitor& leitor;
    const Leitura& leitura;
    const QString& parte;
    int profundidade = 0;
    std::exception_ptr erro;
};

template <class F>
void protegido(void* dados, F&& f)
{
    auto* e = static_cast<EstadoAnalise*>(dados);
    if (e->erro)
        return;
    try {
        f(*e);
    } catch (...) {
        e->erro = std::current_exception();
        XML_StopParser(e->analisador, XML_FALSE);
    }
}

void XMLCALL aoIniciar(void* dados, const XML_Char* nome, const XML_Char** atributos)
{
    protegido(dados, [&](EstadoAnalise& e) {
        // Expat keeps every open element: the depth is bounded before it
        // can grow with the part.
        if (e.profundidade >= kProfundidadeMaximaPlanilha)
            falhar(kMsgPlanilhaAninhadaDemais.arg(e.leitura.arquivo,
                                                  QStringLiteral("a parte \"%1\" aninha elementos além de %2 níveis")
                                                      .arg(e.parte)
                                                      .arg(kProfundidadeMaximaPlanilha)));
        e.leitor.inicio(++e.profundidade, local(nome), atributos);
    });
}

void XMLCALL aoTerminar(void* dados, const XML_Char* nome)
{
    protegido(dados, [&](EstadoAnalise& e) { e.leitor.fim(e.profundidade--, local(nome)); });
}

void XMLCALL aoLerTexto(void* dados, const XML_Char* s, int n)
{
    protegido(dados, [&](EstadoAnalise& e) { e.leitor.texto(std::string_view(s, std::size_t(n))); });
}

// No part of a workbook declares a document type; one that does is refused
// before it can define an entity.
void XMLCALL aoDeclararTipo(void* dados, const XML_Char*, const XML_Char*, const XML_Char*, int)
{
    protegido(dados, [](EstadoAnalise& e) {
        falhar(QStringLiteral("Planilha inválida: declaração de tipo de documento em \"%1\".").arg(e.parte));
    });
}

struct Analisador {
    XML_Parser p;
    MemoriaAnalisador memoria;
    explicit Analisador(Memoria& m)
    {
        memoria.leitura = &m;
        memoriaAnalisador = &memoria;
        p = XML_ParserCreate_MM(nullptr, &kAlocador, nullptr);
        if (!p)
            throw std::bad_alloc();
    }
    ~Analisador()
    {
        XML_ParserFree(p);
        memoriaAnalisador = nullptr;
    }
};

struct FecharZip {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

} // namespace

bool lerParte(zip_t* z, const std::string& nome, Leitor& leitor, Leitura& l, bool obrigatoria)
{
    const QString parte = QString::fromStdString(nome);
    const auto corrompida = [&] { falhar(QStringLiteral("Planilha inválida: parte \"%1\" corrompida.").arg(parte)); };
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z, nome.c_str(), 0, &st) != 0) {
        if (!obrigatoria)
            return false;
        falhar(QStringLiteral("Planilha inválida: parte \"%1\" ausente.").arg(parte));
    }
    if (st.size == 0 && !obrigatoria)
        return false;
    // The declared size is weighed before anything is unpacked.
    if (!(st.valid & ZIP_STAT_SIZE))
        corrompida();
    if (st.size > kOrcamentoBytesPlanilha - std::min(l.bytes, kOrcamentoBytesPlanilha))
        l.contarBytes(st.size, nome);
    std::unique_ptr<zip_file_t, FecharZip> f(zip_fopen(z, nome.c_str(), 0));
    if (!f)
        falhar(QStringLiteral("Planilha inválida: parte \"%1\" ilegível.").arg(parte));

    Analisador a(l.memoria);
    EstadoAnalise estado{a.p, leitor, l, parte, 0, nullptr};
    XML_SetUserData(a.p, &estado);
    XML_SetElementHandler(a.p, aoIniciar, aoTerminar);
    XML_SetCharacterDataHandler(a.p, aoLerTexto);
    XML_SetStartDoctypeDeclHandler(a.p, aoDeclararTipo);
    const auto analisar = [&](const char* dados, std::size_t n, bool fim) {
        if (XML_Parse(a.p, dados, int(n), fim) == XML_STATUS_OK)
            return;
        if (estado.erro)
            std::rethrow_exception(estado.erro);
        if (a.memoria.recusada)
            grandeDemais(l, QStringLiteral("a parte \"%1\" leva o analisador de XML além de %2 MB")
                                .arg(parte)
                                .arg(kMemoriaAnalisadorPlanilha / (1024 * 1024)));
        falhar(QStringLiteral("Planilha inválida: XML malformado em \"%1\" (%2).")
                   .arg(parte, QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(a.p)))));
    };

    std::unique_ptr<char[]> pedaco(new char[kPedacoLeitura]);
    l.memoria.mais(kPedacoLeitura);
    std::uint64_t lidos = 0;
    // What is unpacked is counted as it comes: a header that understates the
    // size cannot slip past the budget.
    for (zip_int64_t n; (n = zip_fread(f.get(), pedaco.get(), kPedacoLeitura)) != 0;) {
        if (n < 0)
            corrompida();
        l.contarBytes(std::uint64_t(n), nome);
        lidos += std::uint64_t(n);
        analisar(pedaco.get(), std::size_t(n), false);
    }
    l.memoria.menos(kPedacoLeitura);
    if (lidos != st.size)
        corrompida();
    analisar(nullptr, 0, true);
    return true;
}

} // namespace tavrin::office::detalhe
