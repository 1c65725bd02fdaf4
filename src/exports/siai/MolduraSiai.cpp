#include "exports/siai/MolduraSiai.h"

#include <QDir>
#include <algorithm>
#include <stdexcept>

namespace tavrin {

const std::vector<MolduraAnexoSiai>& moldurasSiai2020()
{
    // code, header blanks, trailer type, trailer blanks (A12_: "0 A12_")
    static const std::vector<MolduraAnexoSiai> t{
        {QStringLiteral("A1D_"), 269, QStringLiteral("9"), 408},
        {QStringLiteral("A1R_"), 269, QStringLiteral("9"), 408},
        {QStringLiteral("A03_"), 10, QStringLiteral("9"), 149},
        {QStringLiteral("A07_"), 268, QStringLiteral("9"), 407},
        {QStringLiteral("A04_"), 268, QStringLiteral("9"), 407},
        {QStringLiteral("A06_"), 268, QStringLiteral("10"), 406},
        {QStringLiteral("A08_"), 10, QStringLiteral("9"), 149},
        {QStringLiteral("A10_"), 10, QStringLiteral("9"), 149},
        {QStringLiteral("A11_"), 19, QStringLiteral("9"), 158},
        {QStringLiteral("A12_"), 28, QStringLiteral("99"), 167, true},
        {QStringLiteral("A15_"), 69, QStringLiteral("9"), 208},
        {QStringLiteral("A19_"), 10, QStringLiteral("9"), 380},
        {QStringLiteral("A31_"), 10, QStringLiteral("9"), 149},
    };
    return t;
}

const MolduraAnexoSiai& molduraSiai2020(const QString& codigo)
{
    for (const MolduraAnexoSiai& m : moldurasSiai2020())
        if (m.codigo == codigo)
            return m;
    throw std::logic_error("SIAI: anexo sem moldura: " + codigo.toStdString());
}

RecordLayout layoutCabecalhoSiai(const MolduraAnexoSiai& m)
{
    const int t = m.brancoAposTipo ? 2 : 1;
    const int n = 150 + t - 1 + m.brancosCabecalho;
    return {QStringLiteral("SIAI %1 cabeçalho").arg(m.codigo),
            n,
            {
                {QStringLiteral("TipoRegistro"), 1, t, Kind::Text, constant(QStringLiteral("0"))},
                {QStringLiteral("CodigoAnexo"), 1 + t, 4, Kind::Text, constant(m.codigo)},
                {QStringLiteral("PeriodoInicial"), 5 + t, 6, Kind::Number, column(QStringLiteral("PERIODO"))},
                {QStringLiteral("PeriodoFinal"), 11 + t, 6, Kind::Number, column(QStringLiteral("PERIODO"))},
                {QStringLiteral("TipoArquivo"), 17 + t, 1, Kind::Text, column(QStringLiteral("TIPOARQUIVO"))},
                {QStringLiteral("DataGeracao"), 18 + t, 10, Kind::Date, column(QStringLiteral("DATA")),
                 QStringLiteral("dd/MM/yyyy")},
                {QStringLiteral("HoraGeracao"), 28 + t, 8, Kind::Time, column(QStringLiteral("HORA")),
                 QStringLiteral("HH:mm:ss")},
                {QStringLiteral("CodigoUnidade"), 36 + t, 4, Kind::Text, column(QStringLiteral("UNIDADE"))},
                {QStringLiteral("NomeEntidade"), 40 + t, 100, Kind::Text, column(QStringLiteral("ENTIDADE"))},
                {QStringLiteral("Brancos"), 140 + t, m.brancosCabecalho, Kind::Text, constant({})},
                {QStringLiteral("Sequencia"), n - 9, 10, Kind::Number, column(QStringLiteral("SEQUENCIA"))},
            }};
}

RecordLayout layoutTrailerSiai(const MolduraAnexoSiai& m)
{
    const int t = int(m.tipoTrailer.size());
    const int n = t + m.brancosTrailer + 10;
    return {QStringLiteral("SIAI %1 trailer").arg(m.codigo),
            n,
            {
                {QStringLiteral("TipoRegistro"), 1, t, Kind::Text, constant(m.tipoTrailer)},
                {QStringLiteral("Brancos"), 1 + t, m.brancosTrailer, Kind::Text, constant({})},
                {QStringLiteral("Sequencia"), n - 9, 10, Kind::Number, column(QStringLiteral("SEQUENCIA"))},
            }};
}

QString arquivoAnexoSiai(const QString& pasta, const QString& codigo, const QString& periodo)
{
    return QDir(pasta).filePath(codigo + periodo + QStringLiteral(".TXT"));
}

bool codigoUnidadeSiaiValido(const QString& codigo)
{
    return codigo.size() == 4 &&
           std::all_of(codigo.begin(), codigo.end(), [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; });
}

ArquivoAnexoSiai::ArquivoAnexoSiai(const QString& caminho, const MolduraAnexoSiai& moldura,
                                   const CabecalhoSiai& cabecalho)
    : ArquivoAnexoSiai(caminho, moldura, cabecalho, layoutCabecalhoSiai(moldura))
{}

ArquivoAnexoSiai::ArquivoAnexoSiai(const QString& caminho, const MolduraAnexoSiai& moldura,
                                   const CabecalhoSiai& cabecalho, const RecordLayout& layoutCabecalho)
    : moldura_(moldura), arquivo_(caminho, Codificacao::Windows1252)
{
    // The court reads the code at fixed positions: a longer one would shift
    // every later field, a shorter one would be padded into another unit's.
    if (!codigoUnidadeSiaiValido(cabecalho.codigoUnidade))
        throw FalhaArquivo(QStringLiteral("Arquivo SIAI %1: %2").arg(moldura.codigo, kMsgCodigoUnidadeSiai));
    arquivo_.escrever(layoutCabecalho, MapaValores{
                                           {QStringLiteral("PERIODO"), cabecalho.periodo},
                                           {QStringLiteral("TIPOARQUIVO"), cabecalho.tipoArquivo},
                                           {QStringLiteral("DATA"), cabecalho.momento.date()},
                                           {QStringLiteral("HORA"), cabecalho.momento.time()},
                                           {QStringLiteral("UNIDADE"), cabecalho.codigoUnidade},
                                           {QStringLiteral("ENTIDADE"), cabecalho.nomeEntidade},
                                           {QStringLiteral("SEQUENCIA"), std::int64_t(1)},
                                       });
}

void ArquivoAnexoSiai::escrever(const RecordLayout& layout, const ValoresRegistro& valores)
{
    const std::int64_t sequencia = ++sequencia_;
    arquivo_.escrever(layout, [&](const QString& coluna) -> ValorFixo {
        if (coluna == QStringLiteral("SEQUENCIA"))
            return sequencia;
        return valores(coluna);
    });
}

void ArquivoAnexoSiai::escrever(const RecordLayout& layout, const MapaValores& valores)
{
    escrever(layout, valoresDoMapa(valores));
}

void ArquivoAnexoSiai::escreverForaDaSequencia(const RecordLayout& layout, const MapaValores& valores,
                                               std::int64_t numero)
{
    const ValoresRegistro doMapa = valoresDoMapa(valores);
    arquivo_.escrever(layout, [&](const QString& coluna) -> ValorFixo {
        if (coluna == QStringLiteral("SEQUENCIA"))
            return numero;
        return doMapa(coluna);
    });
}

void ArquivoAnexoSiai::concluir()
{
    if (moldura_.trailerRepeteSequencia)
        escreverForaDaSequencia(layoutTrailerSiai(moldura_), MapaValores{}, sequencia_);
    else
        escrever(layoutTrailerSiai(moldura_), MapaValores{});
    arquivo_.concluir();
}

} // namespace tavrin
