#include "interchange/ConferenciaImportacao.h"

#include "core/Interaction.h"
#include "core/Windows1252.h"
#include "db/Catalogo.h"
#include "db/Database.h"
#include "db/Query.h"
#include "execution/Liquidacao.h"
#include "execution/RestosAPagar.h"
#include "planning/SaldoDotacao.h"
#include "interchange/ArquivosIntercambio.h"
#include "interchange/ImportacaoIntercambio.h"
#include "interchange/LeituraImportacao.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <functional>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace tavrin::intercambio {

std::map<QString, LimiteNumerico> limitesNumericosTabela(db::Database& banco, db::Transaction& transacao,
                                                         const QString& tabela)
{
    std::map<QString, LimiteNumerico> limites;
    for (const db::ColunaTabela& c : db::colunasTabela(banco, tabela.toUpper(), &transacao))
        if (c.escala > 0)
            limites[c.nome.toUpper()] = {c.precisao, c.escala};
    return limites;
}

std::optional<Currency> maiorValorColuna(const LimiteNumerico& limite)
{
    if (limite.precisao <= 0 || limite.escala < 0 || limite.escala > Currency::kDecimals ||
        limite.precisao < limite.escala)
        return std::nullopt;
    // 10^(p - s) less one unit of the last decimal, in ten-thousandths.
    const int inteiros = limite.precisao - limite.escala;
    if (inteiros + Currency::kDecimals > 18)
        return std::nullopt;
    std::int64_t teto = Currency::kScale;
    for (int i = 0; i < inteiros; ++i)
        teto *= 10;
    std::int64_t unidade = 1;
    for (int i = limite.escala; i < Currency::kDecimals; ++i)
        unidade *= 10;
    return Currency::fromRaw(teto - unidade);
}

QString campoForaDaColuna(const QString& coluna, const QString& texto, const db::Value& valor, const db::Column& tipo,
                          const LimiteNumerico& limite)
{
    const bool textual = tipo.type == db::FieldType::String || tipo.type == db::FieldType::FixedChar;
    if (textual && tipo.length > 0 && texto.size() > tipo.length)
        return u"campo %1 com %2 caracteres: texto longo demais para a coluna, que guarda até %3"_s.arg(coluna)
            .arg(texto.size())
            .arg(tipo.length);
    if (valor.type() == db::Value::Type::Money) {
        const auto maior = maiorValorColuna(limite);
        if (maior && valor.asCurrency().abs() > *maior)
            return u"campo %1: valor \"%2\" passa do maior valor que a coluna guarda (%3)"_s.arg(coluna, texto,
                                                                                                 maior->format());
    }
    return {};
}

namespace {

struct ValorSemNegativo {
    const char16_t* arquivo;
    const char16_t* o_que; // what no window stores negative
    bool semZero = false;  // nor of zero
};

// The files whose VALOR the windows store only positive (a commitment and a
// liquidation only above zero; a reconciliation item of zero is a statement
// balance). The month's import holds a commitment's and a liquidation's to
// their windows' save rules first (tabelaRegrasGravacao), before anything is
// deleted; the incorporations, which do not, hold them here.
constexpr ValorSemNegativo kValoresSemNegativo[] = {
    {u"EMPENHO", u"empenho", true},
    {u"ESTORNOEMP", u"anulação de empenho"},
    {u"LIQUIDACAO", u"liquidação", true},
    {u"ESTORNOLIQUIDACAO", u"estorno de liquidação"},
    {u"LIQUIDACAORP", u"liquidação de restos a pagar"},
    {u"CANCELRESTOS", u"cancelamento de restos a pagar"},
    {u"CONCILIACAO", u"item de conciliação"},
};

QString semValor(const QString& oQue)
{
    return u"campo VALOR: valor 0,00, e nenhuma janela grava %1 sem valor"_s.arg(oQue);
}

QString negativo(const QString& coluna, const db::Value& v, const QString& oQue)
{
    return u"campo %1: valor %2 negativo, e nenhuma janela grava valor negativo de %3"_s.arg(
        coluna, v.asCurrency().format(), oQue);
}

const db::Value* campo(const db::Params& linha, QStringView coluna)
{
    for (const auto& [nome, valor] : linha)
        if (nome == coluna)
            return &valor;
    return nullptr;
}

} // namespace

QString valorNegativoImportado(QStringView arquivo, const db::Params& linha)
{
    const auto menor = [](const db::Value* v) { return v && !v->isNull() && v->asCurrency().isNegative(); };
    for (const ValorSemNegativo& r : kValoresSemNegativo)
        if (arquivo == r.arquivo) {
            const db::Value* v = campo(linha, u"VALOR");
            if (menor(v))
                return negativo(u"VALOR"_s, *v, QString::fromUtf16(r.o_que));
            if (r.semZero && v && !v->isNull() && v->asCurrency() == Currency())
                return semValor(QString::fromUtf16(r.o_que));
            return {};
        }
    if (arquivo != u"CAIXA")
        return {};
    // A payment of a commitment or of a restos a pagar, and its reversal
    // (stored positive, TPLANCAMENTO 2): gross, net and the restos parts.
    const auto nomeia = [&](QStringView c) {
        const db::Value* v = campo(linha, c);
        return v && !v->isNull() && !v->asString().trimmed().isEmpty();
    };
    if (!nomeia(u"NEMP") && !nomeia(u"NEMP_RP")) {
        // A budget receipt, an extra-budget receipt or expense and a
        // transfer: their windows take only an amount above zero (a
        // reversal is stored positive too).
        const db::Value* rd = campo(linha, u"RD");
        const db::Value* oe = campo(linha, u"OE");
        if (!rd || !oe || rd->isNull() || oe->isNull())
            return {};
        const qint64 lado = rd->asInteger();
        const qint64 tipo = oe->asInteger();
        const QString oQue = lado == 1 && tipo == 1   ? u"receita orçamentária"_s
                             : lado == 1 && tipo == 2 ? u"receita extraorçamentária"_s
                             : lado == 2 && tipo == 2 ? u"despesa extraorçamentária"_s
                             : lado == 3 && tipo == 3 ? u"transferência"_s
                                                      : QString();
        const db::Value* v = campo(linha, u"VALOR");
        if (oQue.isEmpty() || !v || v->isNull())
            return {};
        if (menor(v))
            return negativo(u"VALOR"_s, *v, oQue);
        if (v->asCurrency() == Currency())
            return semValor(oQue);
        return {};
    }
    for (const QString& c : {u"VALOR"_s, u"VL_EMP"_s, u"VL_PG_RPP"_s, u"VL_PG_RPNP"_s})
        if (const db::Value* v = campo(linha, c); menor(v))
            return negativo(c, *v, u"pagamento"_s);
    // A payment (and its reversal, a copy of it) pays at most its gross: the
    // net is what is left after the withholdings. (An extra-budget expense
    // paying over what was withheld from a commitment's payment names the
    // commitment and has no gross.)
    const db::Value* rd = campo(linha, u"RD");
    const db::Value* oe = campo(linha, u"OE");
    const db::Value* liquido = campo(linha, u"VALOR");
    const db::Value* bruto = campo(linha, u"VL_EMP");
    if (!rd || rd->isNull() || !liquido || liquido->isNull() || !bruto || bruto->isNull() ||
        liquido->asCurrency() <= bruto->asCurrency())
        return {};
    const bool pagamento =
        rd->asInteger() == 2 && oe && !oe->isNull() && (oe->asInteger() == 1 ? nomeia(u"NEMP") : nomeia(u"NEMP_RP"));
    if (pagamento)
        return u"campo VALOR: líquido %1 acima do bruto %2 (campo VL_EMP), e nenhuma janela grava pagamento com o "
               u"líquido acima do bruto"_s.arg(liquido->asCurrency().format(), bruto->asCurrency().format());
    // A withholding of the payment (a receipt, RD 1, marked as one or
    // reversing one) carries the payment's gross: what it withholds is part
    // of it. (A receipt naming a commitment otherwise is no row of a window:
    // movimentoSemJanela says so.)
    const db::Value* retencao = campo(linha, u"RETENCAO");
    const db::Value* lancamento = campo(linha, u"TPLANCAMENTO");
    const bool retida = (retencao && retencao->asString().trimmed() == u"S") ||
                        (lancamento && !lancamento->isNull() && lancamento->asInteger() == 2);
    if (rd->asInteger() == 1 && retida)
        return u"campo VALOR: retenção de %1 acima do bruto %2 do pagamento (campo VL_EMP), e nenhuma janela retém "
               u"mais que o bruto do pagamento"_s.arg(liquido->asCurrency().format(), bruto->asCurrency().format());
    return {};
}

namespace {

struct TipoMovimento {
    int rd, oe;
    const char16_t* oQue;
};

// The kinds of cash row the treasury windows write.
constexpr TipoMovimento kTiposMovimento[] = {
    {0, 0, u"saldo de abertura"},    {1, 1, u"receita orçamentária"},      {1, 2, u"receita extraorçamentária"},
    {2, 1, u"pagamento de empenho"}, {2, 2, u"despesa extraorçamentária"}, {3, 3, u"transferência"},
    {4, 4, u"lançamento contábil"},  {4, 5, u"lançamento contábil"},       {4, 6, u"lançamento contábil"},
};

} // namespace

QString movimentoSemJanela(QStringView arquivo, const db::Params& linha)
{
    if (arquivo != u"CAIXA")
        return {};
    const db::Value* rd = campo(linha, u"RD");
    const db::Value* oe = campo(linha, u"OE");
    if (!rd || !oe || rd->isNull() || oe->isNull())
        return {}; // the database refuses a row without its kind
    const qint64 r = rd->asInteger(), o = oe->asInteger();
    const TipoMovimento* tipo = nullptr;
    QStringList tipos;
    for (const TipoMovimento& t : kTiposMovimento) {
        if (t.rd == r && t.oe == o)
            tipo = &t;
        tipos << u"%1/%2"_s.arg(t.rd).arg(t.oe);
    }
    if (!tipo)
        return u"campos RD = %1 e OE = %2: nenhuma janela grava esse tipo de movimento (as janelas gravam RD/OE %3)"_s
            .arg(r)
            .arg(o)
            .arg(tipos.join(u", "));
    const QString oQue = QString::fromUtf16(tipo->oQue) + u" (RD %1, OE %2)"_s.arg(r).arg(o);
    const auto texto = [&linha](QStringView c) {
        const db::Value* v = campo(linha, c);
        return v && !v->isNull() ? v->asString().trimmed() : QString();
    };
    // The side of the bank account the row moves: money comes in only
    // through a receipt (its reversal a copy of it).
    const QString dc = texto(u"DC");
    const QString lado = r == 1 ? u"+"_s : u"-"_s;
    if (!dc.isEmpty() && dc != lado)
        return u"campo DC = \"%1\" num movimento de %2, que as janelas gravam com DC \"%3\""_s.arg(dc, oQue, lado);
    // What it pays or withholds from: a commitment's payment names its
    // commitment, a restos a pagar's its restos, a withholding the one of
    // the payment it is withheld from, an extra-budget expense paying over
    // what was withheld the commitment it was withheld from; no other row
    // names either.
    const QString nemp = texto(u"NEMP"), nempRp = texto(u"NEMP_RP");
    if (r == 2 && o == 1 && nemp.isEmpty())
        return u"campo NEMP vazio num movimento de %1, que as janelas gravam sempre com o empenho pago"_s.arg(oQue);
    if (!nemp.isEmpty() && !nempRp.isEmpty())
        return u"campos NEMP = %1 e NEMP_RP = %2: nenhuma janela grava um movimento de um empenho e de restos a pagar "
               u"ao mesmo tempo"_s.arg(nemp, nempRp);
    const QString nomeado = !nemp.isEmpty() ? u"NEMP = "_s + nemp : u"NEMP_RP = "_s + nempRp;
    if ((!nemp.isEmpty() || !nempRp.isEmpty()) && r != 2) {
        if (r != 1)
            return u"campo %1 num movimento de %2, que nenhuma janela grava nomeando %3"_s.arg(
                nomeado, oQue, !nemp.isEmpty() ? u"um empenho"_s : u"restos a pagar"_s);
        // A receipt naming one is the withholding of its payment, or an
        // extra-budget receipt that came from a commitment's payment (its
        // window names the commitment and the parcel).
        const bool receitaDeEmpenho = o == 2 && !nemp.isEmpty();
        if (texto(u"TPLANCAMENTO") == u"1" && texto(u"RETENCAO") != u"S" && !receitaDeEmpenho)
            return u"campo %1 num movimento de %2 que não é retenção (campo RETENCAO = \"%3\"): só a retenção de um "
                   u"pagamento nomeia o que ele paga"_s.arg(nomeado, oQue, texto(u"RETENCAO"));
    }
    if (texto(u"RETENCAO") == u"S" && r != 1)
        return u"campo RETENCAO = \"S\" num movimento de %1: só as receitas (RD 1) são retenções"_s.arg(oQue);
    return {};
}

bool linhasRepetidasPeloEscritor(QStringView arquivo)
{
    return arquivo == u"LEI" || arquivo == u"ORGAO" || arquivo == u"PROGRAMA" || arquivo == u"ACAO" ||
           arquivo == u"LOADESPESA" || arquivo == u"FONTE_CONTA";
}

QString tabelaBancoIntercambio(QStringView arquivo)
{
    static const std::map<QString, QString> tabelas = {
        {u"DECRETO"_s, u"TBDECRETO"_s},
        {u"ORGAO"_s, u"TBORGAO"_s},
        {u"PROGRAMA"_s, u"TBPROGRAMA"_s},
        {u"ACAO"_s, u"TBACAO"_s},
        {u"LEI"_s, u"TBLEIS"_s},
        {u"LOADESPESA"_s, u"TBLOADESPESAS"_s},
        {u"REMANEJAMENTO"_s, u"TBREMANEJAMENTO"_s},
        {u"LICITACAO"_s, u"TBLICITACAO"_s},
        {u"FORNECLICITACAO"_s, u"TBLICIFORNEC"_s},
        {u"ADITIVOLICITACAO"_s, u"TBADITIVOLICI"_s},
        {u"DIVIDACONSOLIDADA"_s, u"TBDIVIDACONSOLIDADA"_s},
        {u"OBRAS"_s, u"TBOBRA"_s},
        {u"BENS"_s, u"TBBENS"_s},
        {u"FORNECEDOR"_s, u"TBFORNEC"_s},
        {u"RECIBO"_s, u"TBRECIBO"_s},
        {u"TIPO_SERVICO"_s, u"TBTPSERVICODESP"_s},
        {u"EMPENHO"_s, u"TBEMPENHO"_s},
        {u"ESTORNOEMP"_s, u"TBESTORNOEMP"_s},
        {u"GRUPOFOLHA"_s, u"TBGRUPOFOLHA"_s},
        {u"LIQUIDACAO"_s, u"TBLIQUIDACAO"_s},
        {u"ESTORNOLIQUIDACAO"_s, u"TBESTORNOLIQ"_s},
        {u"RESTOSAPG"_s, u"TBRESTOSAPG"_s},
        {u"LIQUIDACAORP"_s, u"TBLIQUIDACAO_RP"_s},
        {u"CANCELRESTOS"_s, u"TBCANCEL_RESTOS"_s},
        {u"CONTABIL"_s, u"TBCONTABIL"_s},
        {u"CONTABILRPPS"_s, u"TBCONTABILRPPS"_s},
        {u"PCONTAS"_s, u"TBPCONTAS"_s},
        {u"FONTE_CONTA"_s, u"TBTPPAGO"_s},
        {u"RECEITA_CONTA"_s, u"TBRECEITACONTA"_s},
        {u"CAIXA"_s, u"TBCAIXA"_s},
        {u"CONCILIACAO"_s, u"TBCONCILIACAO"_s},
    };
    return tabelas.at(arquivo.toString());
}

std::map<QString, qint64> linhasTabelasIntercambio(db::Database& banco, db::Transaction& transacao)
{
    std::map<QString, qint64> linhas;
    for (const TabelaIntercambio& t : tabelasIntercambio()) {
        const QString tabela = tabelaBancoIntercambio(t.nome);
        linhas[tabela] = banco.value(u"select count(*) from %1"_s.arg(tabela), {}, &transacao).asInteger();
    }
    return linhas;
}

bool conjuntoComConferencia(const QString& pasta, const QString& unidadeGestora, const QString& competencia)
{
    const QString caminho =
        QDir(pasta).filePath(nomeArquivoIntercambio(unidadeGestora, kArquivoConferencia, competencia));
    return QFileInfo::exists(caminho) || QFileInfo(caminho).isSymLink();
}

std::map<QString, qint64> linhasCompetenciaIntercambio(db::Database& banco, db::Transaction& transacao,
                                                       const QString& competencia)
{
    std::map<QString, qint64> linhas;
    for (const TabelaIntercambio& t : tabelasIntercambio())
        if (leitura::movimentoDaCompetencia(t.nome)) {
            const QString tabela = tabelaBancoIntercambio(t.nome);
            linhas[tabela] = banco
                                 .value(u"select count(*) from %1 where MMAA = :c"_s.arg(tabela),
                                        {{u"c"_s, competencia}}, &transacao)
                                 .asInteger();
        }
    return linhas;
}

bool linhasMantidasNaImportacao(QStringView arquivo)
{
    return leitura::repetidaJaCadastrada(arquivo) && !linhasRepostasNaImportacao(arquivo);
}

bool linhasRepostasNaImportacao(QStringView arquivo)
{
    return arquivo == u"ADITIVOLICITACAO" || arquivo == u"FONTE_CONTA" || arquivo == u"RECEITA_CONTA" ||
           arquivo == u"LOADESPESA";
}

ChavesTabelas chavesTabelasRepostas(db::Database& banco, db::Transaction& transacao)
{
    ChavesTabelas chaves;
    for (const TabelaIntercambio& t : tabelasIntercambio()) {
        if (!linhasRepostasNaImportacao(t.nome))
            continue;
        const QString tabela = tabelaBancoIntercambio(t.nome);
        chaves[tabela] = leitura::chavesTabela(banco, transacao, tabela, leitura::chaveTabelaImportada(tabela));
    }
    return chaves;
}

QStringList relatorioSemConferencia(const QString& pasta, const QString& unidadeGestora, const QString& competencia,
                                    const std::map<QString, qint64>& daCompetencia,
                                    const std::map<QString, qint64>& antes, const std::map<QString, qint64>& depois,
                                    const ChavesTabelas& chavesAntes, const ChavesTabelas& chavesFim,
                                    const QStringList& naoLidos)
{
    QStringList linhas;
    for (const LeitorImportacao& leitor : leitoresImportacao())
        for (const QString& arquivo : leitor.arquivos) {
            if (naoLidos.contains(arquivo))
                continue;
            // The budget reader reads EMPENHO first for its numbers only.
            if (leitor.nome == u"ImportarOrcamento" && arquivo == u"EMPENHO")
                continue;
            const QString nome = nomeArquivoIntercambio(unidadeGestora, arquivo, competencia);
            const QString caminho = QDir(pasta).filePath(nome);
            if (!QFileInfo::exists(caminho))
                continue;
            qint64 lidas = 0;
            try {
                lidas = static_cast<qint64>(linhasNumeradas(bytesArquivoImportacao(caminho)).size());
            } catch (const std::runtime_error&) {
                continue; // read by the run moments ago
            }
            if (linhasMantidasNaImportacao(arquivo)) {
                linhas << kLinhaArquivoMantido.arg(nome).arg(lidas);
                continue;
            }
            const QString tabela = tabelaBancoIntercambio(arquivo);
            if (linhasRepostasNaImportacao(arquivo)) {
                // The rows of the table before the run that are gone after it.
                const auto chaves = [&tabela](const ChavesTabelas& m) {
                    const auto it = m.find(tabela);
                    return it == m.end() ? QSet<QString>() : it->second;
                };
                const QSet<QString> tinha = chaves(chavesAntes), ficou = chaves(chavesFim);
                const qint64 perdidas = QSet<QString>(tinha).subtract(ficou).size();
                linhas << (perdidas == 0 ? kLinhaArquivoReposto.arg(nome).arg(lidas).arg(tinha.size()).arg(ficou.size())
                                         : kLinhaArquivoNaoReposto.arg(nome)
                                               .arg(tinha.size())
                                               .arg(ficou.size())
                                               .arg(perdidas)
                                               .arg(lidas));
                continue;
            }
            const auto conta = [&tabela](const std::map<QString, qint64>& m) {
                const auto it = m.find(tabela);
                return it == m.end() ? 0 : it->second;
            };
            // The competência's rows the file replaces: those of its month
            // (the works and the accounts are matched in place, not
            // deleted), else those the deletion took.
            const qint64 substituidas = leitura::movimentoDaCompetencia(arquivo)
                                            ? conta(daCompetencia)
                                            : std::max<qint64>(conta(antes) - conta(depois), 0);
            linhas << (substituidas == lidas ? kLinhaArquivoSubstituido : kLinhaArquivoDiferente)
                          .arg(nome)
                          .arg(substituidas)
                          .arg(lidas);
        }
    return linhas;
}

namespace {

// What is wrong with the bytes of one line's body, or an empty text. The
// field is named so that a user finds it.
QString conferirBytesLinhaImportacao(const TabelaIntercambio& t, const QByteArray& corpo)
{
    const auto campo = [&t, &corpo](qsizetype pos) {
        const auto i = static_cast<std::size_t>(corpo.left(pos).count('|'));
        return i < t.campos.size() ? QString::fromLatin1(t.campos[i].nome) : u"depois do último campo"_s;
    };
    bool acima = false;
    for (qsizetype i = 0; i < corpo.size(); ++i) {
        const auto b = static_cast<unsigned char>(corpo.at(i));
        if ((b < 0x20 && b != '\t') || b == 0x7f)
            return u"caractere de controle 0x%1 no campo %2"_s.arg(b, 2, 16, QChar(u'0')).arg(campo(i));
        // The five bytes Windows-1252 leaves without a character.
        if (b == 0x81 || b == 0x8d || b == 0x8f || b == 0x90 || b == 0x9d)
            return u"byte 0x%1 sem caractere no Windows-1252 no campo %2"_s.arg(b, 2, 16, QChar(u'0')).arg(campo(i));
        acima = acima || b >= 0x80;
    }
    // Accented Portuguese in Windows-1252 is almost never valid UTF-8 (a
    // "ç" or "ã" byte would have to be followed by two continuation bytes):
    // a line that decodes as UTF-8 was written as UTF-8.
    if (acima) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        (void)utf8.decode(corpo).operator QString();
        if (!utf8.hasError())
            return u"texto em UTF-8; o arquivo é lido como Windows-1252"_s;
    }
    return {};
}

} // namespace

QString conferirConteudoImportacao(const QString& tabela, const QByteArray& bytes, int* linhaFalha)
{
    if (linhaFalha)
        *linhaFalha = 0;
    const TabelaIntercambio& t = tabelaIntercambio(tabela);
    // UTF-16 would be met as lines broken by CR alone and NUL bytes.
    if (textoUtf16(bytes))
        return kArquivoEmUtf16;
    // The mark would be read as three characters of the first field.
    if (const QString marca = marcaUtf8NoInicio(bytes); !marca.isEmpty()) {
        if (linhaFalha)
            *linhaFalha = 1;
        return marca;
    }
    const int campos = static_cast<int>(t.campos.size());
    qsizetype inicio = 0;
    int numero = 0;
    // A line met again is a copy gone wrong (TBCAIXA has no key that would
    // refuse it), but in the files whose writer repeats rows.
    const bool repetidas = linhasRepetidasPeloEscritor(tabela);
    QHash<QByteArray, int> vistas;
    while (inicio < bytes.size()) {
        ++numero;
        qsizetype fim = bytes.indexOf('\n', inicio);
        const qsizetype proximo = fim < 0 ? bytes.size() : fim + 1;
        if (fim < 0)
            fim = bytes.size();
        qsizetype corpoFim = fim;
        if (corpoFim > inicio && bytes.at(corpoFim - 1) == '\r')
            --corpoFim;
        const QByteArray corpo = bytes.mid(inicio, corpoFim - inicio);
        auto falha = [&](const QString& motivo) {
            if (linhaFalha)
                *linhaFalha = numero;
            return motivo;
        };
        if (corpo.contains('\r'))
            return falha(QStringLiteral("linha quebrada só com CR"));
        if (corpo.isEmpty())
            return falha(QStringLiteral("linha vazia"));
        if (const QString motivo = conferirBytesLinhaImportacao(t, corpo); !motivo.isEmpty())
            return falha(motivo);
        const int lidos = LeitorLinhaIntercambio::contarCampos(textoWindows1252(corpo));
        if (lidos != campos)
            return falha(QStringLiteral("%1 campos, o registro tem %2").arg(lidos).arg(campos));
        if (const auto repetida = vistas.constFind(corpo); !repetidas && repetida != vistas.constEnd())
            return falha(QStringLiteral("a linha repete a linha %1 do arquivo").arg(*repetida));
        if (!repetidas)
            vistas.insert(corpo, numero);
        inicio = proximo;
    }
    return {};
}

namespace {

// When no line of a file whose rows carry the competência carries it: the
// months its lines carry, as what happened (another month's file under this
// one's name); else empty.
QString arquivoDeOutraCompetencia(const QString& tabela, const QByteArray& bytes, const QString& competencia)
{
    if (!leitura::movimentoDaCompetencia(tabela))
        return {};
    const TabelaIntercambio& t = tabelaIntercambio(tabela);
    int campo = -1;
    for (std::size_t i = 0; i < t.campos.size(); ++i)
        if (qstrcmp(t.campos[i].nome, "MMAA") == 0)
            campo = static_cast<int>(i);
    if (campo < 0)
        return {};
    QStringList meses;
    int linhas = 0;
    for (const LinhaNumerada& l : linhasNumeradas(bytes)) {
        LeitorLinhaIntercambio leitor(textoWindows1252(l.texto));
        QString mmaa;
        for (int i = 0; i <= campo && !leitor.fim(); ++i)
            mmaa = leitor.lerCampo();
        mmaa = mmaa.trimmed();
        if (mmaa == competencia)
            return {};
        ++linhas;
        if (mmaa.size() == 6 && !meses.contains(mmaa))
            meses << mmaa;
    }
    if (meses.isEmpty())
        return {};
    QStringList nomes;
    for (const QString& m : meses)
        nomes << m.left(2) + u'/' + m.mid(2);
    return u"as %1 linha(s) do arquivo são da competência %2, e nenhuma da competência importada (%3/%4): é o arquivo "
           u"de outra competência, copiado ou renomeado com o nome deste; copie o arquivo de %3/%4 ou exporte a "
           u"competência outra vez"_s.arg(linhas)
               .arg(nomes.join(u", "_s), competencia.left(2), competencia.mid(2));
}

} // namespace

std::optional<FalhaArquivoImportacao> conferirArquivosImportacao(const QString& pasta, const QString& unidadeGestora,
                                                                 const QString& competencia,
                                                                 const QStringList& naoLidos, bool soDaCompetencia)
{
    const auto& leitores = leitoresImportacao();
    // The record of the export, when the set carries one.
    std::optional<std::vector<ArquivoConferido>> registro;
    const QString caminhoRegistro =
        QDir(pasta).filePath(nomeArquivoIntercambio(unidadeGestora, kArquivoConferencia, competencia));
    if (QFileInfo::exists(caminhoRegistro) || QFileInfo(caminhoRegistro).isSymLink()) {
        try {
            registro = lerConferencia(bytesArquivoImportacao(caminhoRegistro));
        } catch (const std::runtime_error& e) {
            return FalhaArquivoImportacao{0, kArquivoConferencia, 0, QString::fromUtf8(e.what()), true};
        }
    }
    const auto registrado = [&registro](const QString& nome) -> const ArquivoConferido* {
        for (const ArquivoConferido& a : *registro)
            if (a.nome == nome)
                return &a;
        return nullptr;
    };
    for (int i = 0; i < static_cast<int>(leitores.size()); ++i) {
        for (const QString& tabela : leitores[i].arquivos) {
            if (naoLidos.contains(tabela))
                continue;
            const QString nome = nomeArquivoIntercambio(unidadeGestora, tabela, competencia);
            const QString caminho = QDir(pasta).filePath(nome);
            const ArquivoConferido* conferido = registro ? registrado(nome) : nullptr;
            if (registro && !conferido)
                return FalhaArquivoImportacao{
                    i, tabela, 0,
                    u"o registro da exportação (%1) não traz este arquivo"_s.arg(
                        nomeArquivoIntercambio(unidadeGestora, kArquivoConferencia, competencia)),
                    true};
            if (!conferido && !QFileInfo::exists(caminho) && arquivoImportacaoOpcional(tabela))
                continue;
            QByteArray bytes;
            try {
                bytes = bytesArquivoImportacao(caminho);
            } catch (const ArquivoImportacaoAusente& e) {
                return FalhaArquivoImportacao{
                    i, tabela, 0, QString::fromUtf8(e.what()), conferido != nullptr, kArquivoImportacaoNaoEncontrado};
            } catch (const std::runtime_error& e) {
                return FalhaArquivoImportacao{
                    i, tabela, 0, QString::fromUtf8(e.what()), conferido != nullptr, kArquivoImportacaoIlegivel};
            }
            if (conferido)
                if (QString motivo = conferirArquivoExportado(*conferido, bytes); !motivo.isEmpty()) {
                    // Another month's file under this one's name is no file
                    // cut or changed. (Without the record the reader names
                    // each line of another month.)
                    if (soDaCompetencia)
                        if (QString outra = arquivoDeOutraCompetencia(tabela, bytes, competencia); !outra.isEmpty())
                            motivo = std::move(outra);
                    return FalhaArquivoImportacao{i, tabela, 0, motivo, true};
                }
            int linha = 0;
            const QString motivo = conferirConteudoImportacao(tabela, bytes, &linha);
            if (!motivo.isEmpty())
                return FalhaArquivoImportacao{i, tabela, linha, motivo, false, kLinhaImportacaoDanificada};
        }
    }
    // Every file the record lists was exported with the set: one missing
    // from the folder is a set copied in part, whichever file it is.
    if (registro)
        for (const ArquivoConferido& a : *registro)
            if (!QFileInfo::exists(QDir(pasta).filePath(a.nome)))
                return FalhaArquivoImportacao{
                    0,    kArquivoConferencia,
                    0,    u"o registro da exportação traz o arquivo %1, que não está na pasta"_s.arg(a.nome),
                    true, kArquivoImportacaoNaoEncontrado};
    return std::nullopt;
}

bool conferirNumeracaoEmpenhos(db::Database& banco, db::Transaction& transacao, const OpcoesImportacao& opcoes,
                               QString* onde)
{
    const QString arquivo = nomeArquivoIntercambio(opcoes.unidadeGestora, u"EMPENHO"_s, opcoes.competencia);
    const QByteArray bytes = bytesArquivoImportacao(QDir(opcoes.pasta).filePath(arquivo));
    const TabelaIntercambio& tabela = tabelaIntercambio(u"EMPENHO");
    db::Query q(banco, &transacao);
    q.setSql(u"select count(*) from TBEMPENHO where NEMP = :nemp"_s);
    // The first number met again is named, with its line, so that the user
    // finds the commitment in the file and in the year.
    for (const LinhaNumerada& linha : linhasNumeradas(bytes)) {
        const QString numero = lerLinhaIntercambio(tabela, textoWindows1252(linha.texto)).front().trimmed();
        q.bind(u"nemp"_s, numero.toLongLong());
        q.open();
        const bool repetido = q.field(0).asInteger() > 0;
        q.close();
        if (!repetido)
            continue;
        const QString motivo = linhaMotivoImportacao(
            arquivo, linha.numero, u"o empenho %1 já existe na Base de Dados (campo NEMP)"_s.arg(numero));
        if (onde)
            *onde = motivo;
        ui().error(kEmpenhosComMesmaNumeracao + u"\r\n\r\n"_s + motivo, kCaptionAtencao);
        return false;
    }
    return true;
}

// The first line of the competência's file of `tabela` (a file of rows of
// one month) whose MMAA is not the competência, with the reader's refusal.
std::optional<std::pair<int, QString>> linhaDeOutraCompetencia(const QString& tabela, const QByteArray& bytes,
                                                               const QString& competencia)
{
    const TabelaIntercambio& t = tabelaIntercambio(tabela);
    qsizetype campo = 0;
    while (campo < qsizetype(t.campos.size()) && qstrcmp(t.campos[std::size_t(campo)].nome, "MMAA") != 0)
        ++campo;
    int numero = 0;
    for (const QByteArray& linha : bytes.split('\n')) {
        ++numero;
        if (linha.trimmed().isEmpty())
            continue;
        const QStringList campos = lerLinhaIntercambio(t, textoWindows1252(linha));
        const QString mmaa = campos.value(campo).trimmed();
        if (mmaa != competencia)
            return std::pair{numero, leitura::mesForaDaCompetencia(mmaa, competencia)};
    }
    return std::nullopt;
}

} // namespace tavrin::intercambio
