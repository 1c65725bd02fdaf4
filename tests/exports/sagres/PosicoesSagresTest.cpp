// Every SAGRES record read at the positions the court publishes, typed here
// field by field (start, width and where the field comes from), never
// through the program's own layout tables: a file of the generated year of
// each edition, every line found by its key and every field compared with
// this test's own SQL over the movement and registry tables.
#include "AnoGeradoSagres.h"
#include "ComplementosSagres.h"

#include "core/Windows1252.h"
#include "db/Query.h"
#include "exports/sagres/TSagres2018.h"
#include "exports/sagres/TSagres2019.h"
#include "exports/sagres/TSagres2020.h"
#include "exports/sagres/TSagres2021.h"

#include <QFileInfo>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>

namespace tavrin::test {

namespace {

// How a field is written. Texto: the value followed by blanks to the width
// (blanks when null). Zeros: the digits with zeros in front. Valor:
// "0000000000000,00". Data: ddmmyyyy (blanks when null). Fixo: the text
// given as source; "{ug}" is the managing unit, "{ano}" the exercise year,
// "{c}" the competência (MMAAAA).
enum class Forma { Texto, Zeros, Valor, Data, Fixo };

struct Campo {
    int inicio;
    int largura;
    Forma forma;
    const char* fonte; // a column of the record's SQL, or the fixed text
};

// The writer, given the file and, in the daily capture, the day.
using Escrita = std::function<ResultadoSagres(ISagres&, const QString&, const Dia&)>;

struct Registro {
    QString nome;             // the file's base name and this case's name
    std::vector<int> edicoes; // the layout years that write this record
    int comprimento;          // the line's length
    std::vector<Campo> campos;
    // One row per line of the file; :c is the competência, :ug the unit.
    QString sql;
    std::vector<int> chave; // indexes of the fields that tell the lines apart
    Escrita escrever;
    QString mes = QStringLiteral("03");
    // Whether the SQL gives every line (otherwise a sample of them).
    bool todas = true;
    // A competência of another year than the database's (MMAAAA).
    QString competencia = {};
    // The month in the generated year of 2018 when it is another.
    QString mes2018 = {};
    // The generated year read, when not the edition's own (0).
    int anoBanco = 0;
    // The daily capture: an SQL giving the day written (the file then holds
    // that day's records, and the main SQL reads it as :dia), and the date
    // column the day narrows.
    QString sqlDia = {};
    ColunaDia colunaDia = ColunaDia::Data;
    // Told apart from another case of the same file and line.
    QString sufixo = {};
};

void PrintTo(const Registro& r, std::ostream* os)
{
    *os << r.nome.toStdString() << ' ' << r.comprimento;
}

std::unique_ptr<ISagres> gerador(int edicao, const ContextoSagres& c)
{
    switch (edicao) {
    case 2018:
        return std::make_unique<TSagres2018>(c);
    case 2019:
        return std::make_unique<TSagres2019>(c);
    case 2020:
        return std::make_unique<TSagres2020>(c);
    default:
        return std::make_unique<TSagres2021>(c);
    }
}

QString formatar(const Campo& f, const db::Value& v, const QString& competencia)
{
    switch (f.forma) {
    case Forma::Fixo:
        return QString::fromLatin1(f.fonte)
            .replace(QStringLiteral("{ug}"), kUnidadeSagres)
            .replace(QStringLiteral("{ano}"), competencia.mid(2))
            .replace(QStringLiteral("{c}"), competencia);
    case Forma::Texto:
        return v.asString().leftJustified(f.largura, u' ', true);
    case Forma::Zeros: {
        const QString d = v.asString().trimmed();
        return d.size() > f.largura ? d.right(f.largura) : d.rightJustified(f.largura, u'0');
    }
    case Forma::Data:
        return v.isNull() ? QString(f.largura, u' ') : v.asDate().toString(QStringLiteral("ddMMyyyy"));
    case Forma::Valor: {
        const std::int64_t centavos = v.asCurrency().cents();
        const std::int64_t a = centavos < 0 ? -centavos : centavos;
        const QString corpo = QStringLiteral("%1,%2")
                                  .arg(a / 100, centavos < 0 ? 12 : 13, 10, QChar(u'0'))
                                  .arg(a % 100, 2, 10, QChar(u'0'));
        return centavos < 0 ? u'-' + corpo : corpo;
    }
    }
    return {};
}

// The widths follow one another from position 1 to the line's length.
::testing::AssertionResult contiguo(const Registro& r)
{
    int proximo = 1;
    for (const Campo& f : r.campos) {
        if (f.inicio != proximo)
            return ::testing::AssertionFailure() << "field at " << f.inicio << " where " << proximo << " was due";
        proximo += f.largura;
    }
    if (proximo - 1 != r.comprimento)
        return ::testing::AssertionFailure() << "widths sum to " << proximo - 1 << ", the line is " << r.comprimento;
    return ::testing::AssertionSuccess();
}

QStringList lerLinhas(const QString& caminho, int edicao, const QString& nome, bool diario)
{
    const QByteArray bytes = lerBytes(caminho);
    // The 2018 files of the monthly capture are in the old code page, but for
    // the budget's structure; those of the daily capture in UTF-8.
    static const QStringList kUtf8Em2018 = {QStringLiteral("UnidadeOrcamentaria"), QStringLiteral("Programas"),
                                            QStringLiteral("Acao"), QStringLiteral("Dotacao"),
                                            QStringLiteral("AtualizacaoOrcamentaria")};
    const QString texto =
        edicao == 2018 && !diario && !kUtf8Em2018.contains(nome) ? textoWindows1252(bytes) : QString::fromUtf8(bytes);
    QStringList linhas = texto.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(linhas.takeLast().isEmpty()) << "the last line must end with CR LF";
    return linhas;
}

// Whether the record's own query finds rows of the kind in the competência.
bool temRegistros(db::Database& banco, const Registro& r, const QString& competencia)
{
    db::Query q(banco);
    q.setSql(r.sql);
    q.bind(QStringLiteral("c"), competencia);
    if (r.sql.contains(QStringLiteral(":ug")))
        q.bind(QStringLiteral("ug"), kUnidadeSagres);
    if (r.sql.contains(QStringLiteral(":versao")))
        q.bind(QStringLiteral("versao"), kVersaoReceitaPadrao);
    q.open();
    return !q.isEmpty();
}

// Whether the generated year had records of the kind to compare.
bool conferir(const Registro& r, int edicao)
{
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(r.nome).arg(edicao).toStdString());
    const int anoBanco = r.anoBanco ? r.anoBanco : edicao == 2018 ? 2018 : 2021;
    db::Database& banco = anoPosicoesSagres(anoBanco);
    const QString mes = anoBanco == 2018 && !r.mes2018.isEmpty() ? r.mes2018 : r.mes;
    QString competencia = r.competencia.isEmpty() ? mes + QString::number(anoBanco) : r.competencia;
    // A kind the generated year no longer holds in its usual month is read
    // in the year's first month that has it.
    if (r.competencia.isEmpty() && r.sqlDia.isEmpty() && r.sql.contains(QStringLiteral(":c")) &&
        !temRegistros(banco, r, competencia))
        for (int m = 1; m <= 12; ++m)
            if (const QString outra = QStringLiteral("%1%2").arg(m, 2, 10, QChar(u'0')).arg(anoBanco);
                temRegistros(banco, r, outra)) {
                competencia = outra;
                break;
            }
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("posicoes%1").arg(edicao));
    const QString arquivo = pasta.arquivo(kUnidadeSagres + competencia + r.nome + QStringLiteral(".txt"));
    auto ligar = [&](db::Query& q) {
        if (q.sql().contains(QStringLiteral(":c")))
            q.bind(QStringLiteral("c"), competencia);
        if (q.sql().contains(QStringLiteral(":ug")))
            q.bind(QStringLiteral("ug"), kUnidadeSagres);
    };
    Dia dia;
    if (!r.sqlDia.isEmpty()) {
        db::Query d(banco);
        d.setSql(r.sqlDia);
        ligar(d);
        d.open();
        if (d.isEmpty() || d.field(0).isNull()) {
            std::cout << "the generated year of " << anoBanco << " has no day of " << r.nome.toStdString() << " in "
                      << competencia.toStdString() << '\n';
            return false;
        }
        dia = FiltroDia{r.colunaDia, d.field(0).asDate()};
    }
    std::unique_ptr<ISagres> g = gerador(edicao, {&banco, competencia, kUnidadeSagres});
    const ResultadoSagres feito = r.escrever(*g, arquivo, dia);
    EXPECT_TRUE(feito) << feito.motivo.toStdString();
    if (!feito)
        return true;
    const QStringList linhas = lerLinhas(arquivo, edicao, r.nome, dia.has_value());

    auto chaveDe = [&](auto&& valorDo) {
        QString k;
        for (int i : r.chave)
            k += valorDo(r.campos[i]) + u'|';
        return k;
    };
    // The lines by their key; lines of one key are told apart by their other
    // fields.
    std::map<QString, QStringList> porChave;
    for (const QString& l : linhas) {
        if (r.todas)
            EXPECT_EQ(l.size(), r.comprimento) << l.toStdString();
        porChave[chaveDe([&](const Campo& f) { return l.mid(f.inicio - 1, f.largura); })] << l;
    }

    db::Query q(banco);
    q.setSql(r.sql);
    ligar(q);
    if (dia)
        q.bind(QStringLiteral("dia"), dia->dia);
    if (r.sql.contains(QStringLiteral(":versao")))
        q.bind(QStringLiteral("versao"), kVersaoReceitaPadrao);
    q.open();
    if (q.isEmpty()) {
        if (r.todas)
            EXPECT_TRUE(linhas.isEmpty()) << "lines without a record";
        std::cout << "the generated year of " << anoBanco << " has no record of " << r.nome.toStdString() << " in "
                  << competencia.toStdString() << '\n';
        return false;
    }
    if (r.todas)
        EXPECT_EQ(linhas.size(), q.recordCount());
    for (; !q.eof(); q.next()) {
        QString esperada;
        for (const Campo& f : r.campos)
            esperada +=
                formatar(f, f.forma == Forma::Fixo ? db::Value() : q.field(QString::fromLatin1(f.fonte)), competencia);
        EXPECT_EQ(esperada.size(), r.comprimento) << "a fixed text of the table is not of its width";
        const QString k = chaveDe([&](const Campo& f) { return esperada.mid(f.inicio - 1, f.largura); });
        QStringList& candidatas = porChave[k];
        if (candidatas.isEmpty()) {
            ADD_FAILURE() << "no line of key " << k.toStdString();
            continue;
        }
        const qsizetype igual = candidatas.indexOf(esperada);
        const QString achada = candidatas.takeAt(igual >= 0 ? igual : 0);
        EXPECT_EQ(achada.size(), r.comprimento) << achada.toStdString();
        for (const Campo& f : r.campos)
            EXPECT_EQ(achada.mid(f.inicio - 1, f.largura).toStdString(),
                      esperada.mid(f.inicio - 1, f.largura).toStdString())
                << k.toStdString() << " field at " << f.inicio << " (" << f.fonte << ")";
    }
    return true;
}

// The managing unit of an organ's line when the exporting unit writes it:
// its own, or the organ's when that one's code begins after "2".
#define UNIDADE_DO_ORGAO(o) "case when " o ".UND_GESTORA > '3' then " o ".UND_GESTORA else cast(:ug as varchar(6)) end"

// The competência's year and month, and its first day.
#define ANO_DA_COMPETENCIA "substring(cast(:c as varchar(6)) from 3 for 4)"
#define MES_DA_COMPETENCIA "substring(cast(:c as varchar(6)) from 1 for 2)"
#define PRIMEIRO_DIA_DA_COMPETENCIA "cast(" ANO_DA_COMPETENCIA " || '-' || " MES_DA_COMPETENCIA " || '-01' as date)"

// The organs of the unit, for the selections.
#define ORGAOS_DA_UNIDADE "(select CODIGO from TBORGAO where UND_GESTORA = :ug)"

// The commitment's fields up to its sub-element, and from the procurement on.
std::vector<Campo> empenho(int larguraSubelemento)
{
    const int d = larguraSubelemento - 2;
    return {
        {1, 6, Forma::Fixo, "{ug}"},
        {7, 4, Forma::Fixo, "{ano}"},
        {11, 5, Forma::Texto, "ORGAO"},
        {16, 2, Forma::Texto, "FUNCAO"},
        {18, 3, Forma::Texto, "SUBFUNCAO"},
        {21, 4, Forma::Texto, "PROGRAMA"},
        {25, 4, Forma::Texto, "ACAO"},
        {29, 6, Forma::Fixo, "000000"},
        {35, 6, Forma::Texto, "NDESP6"},
        {41, larguraSubelemento, Forma::Texto, larguraSubelemento == 2 ? "SUBELEMENTO23" : "SUBELEMENTO"},
        {43 + d, 2, Forma::Texto, "TPLICI"},
        {45 + d, 9, Forma::Texto, "NUMEROLICI"},
        {54 + d, 7, Forma::Zeros, "NEMP"},
        {61 + d, 1, Forma::Texto, "TPEMPENHO"},
        {62 + d, 8, Forma::Data, "DATA"},
        {70 + d, 16, Forma::Valor, "VALOR"},
        {86 + d, 255, Forma::Texto, "HISTORICO"},
        {341 + d, 255, Forma::Texto, "COMP_HISTORICO"},
        {596 + d, 14, Forma::Texto, "FORNECEDOR"},
        {610 + d, 1, Forma::Texto, "TPMETA"},
        {611 + d, 8, Forma::Zeros, "OBRA"},
        {619 + d, 1, Forma::Fixo, "1"},
        {620 + d, 3, Forma::Texto, "FONTE"},
        {623 + d, 11, Forma::Texto, "CPF_ORDENADOR"},
        {634 + d, 6, Forma::Fixo, "000000"},
    };
}

std::vector<Campo> mais(std::vector<Campo> campos, std::initializer_list<Campo> resto)
{
    campos.insert(campos.end(), resto);
    return campos;
}

// The budget's structure records up to their closing zeros, under the
// managing unit of `ug`.
std::vector<Campo> unidade(Campo ug)
{
    return {
        ug,
        {7, 5, Forma::Texto, "CODIGO"},
        {12, 50, Forma::Texto, "DESCR"},
        {62, 60, Forma::Texto, "RESPONSAVEL"},
        {122, 11, Forma::Texto, "CPF"},
        {133, 1, Forma::Texto, "TIPOATO"},
        {134, 1, Forma::Texto, "PODER"},
    };
}

std::vector<Campo> programa(Campo ug)
{
    return {
        ug,
        {7, 4, Forma::Texto, "CODIGO"},
        {11, 70, Forma::Texto, "DESCR"},
        {81, 150, Forma::Texto, "OBJETIVO"},
        {231, 2, Forma::Zeros, "OBJMILENIO"},
    };
}

std::vector<Campo> acao(Campo ug)
{
    return {
        ug,
        {7, 4, Forma::Texto, "CODIGO"},
        {11, 70, Forma::Texto, "DESCR"},
        {81, 1, Forma::Texto, "TIPO"},
        {82, 150, Forma::Texto, "DESCRICAOMETA"},
        {232, 50, Forma::Texto, "MEDIDA"},
    };
}

// A revenue forecast line up to its closing zeros.
std::vector<Campo> receitaPrevista(Campo ug, Campo ano, const char* codigo)
{
    return {
        ug,
        ano,
        {11, 10, Forma::Texto, codigo},
        {21, 1, Forma::Fixo, "1"},
        {22, 3, Forma::Texto, "FONTE"},
        {25, 1, Forma::Texto, "TIPO_LANC"},
        {26, 16, Forma::Valor, "VALOR"},
    };
}

// The liquidation's fields up to its amount.
std::vector<Campo> liquidacao()
{
    return {
        {1, 6, Forma::Fixo, "{ug}"},       {7, 4, Forma::Texto, "ANO"},         {11, 5, Forma::Texto, "ORGAO"},
        {16, 7, Forma::Zeros, "EMPENHO"},  {23, 7, Forma::Zeros, "CODIGO"},     {30, 8, Forma::Data, "DATA"},
        {38, 2, Forma::Zeros, "TIPO_NF"},  {40, 44, Forma::Texto, "CHAVE_NFE"}, {84, 15, Forma::Texto, "NUMERONF"},
        {99, 12, Forma::Texto, "SERIENF"}, {111, 8, Forma::Data, "DATANF"},     {119, 16, Forma::Valor, "VALOR_NF"},
        {135, 16, Forma::Valor, "VALOR"},
    };
}

// A payment's fields: the year and the commitment of a budget payment or of
// a payment of restos a pagar, then the same fields.
std::vector<Campo> pagamento(Campo ano, const char* empenho)
{
    return {
        {1, 6, Forma::Fixo, "{ug}"},
        ano,
        {11, 5, Forma::Texto, "ORGAO"},
        {16, 7, Forma::Zeros, empenho},
        {23, 7, Forma::Zeros, "PARCELA"},
        {30, 8, Forma::Data, "DATAMOV"},
        {38, 16, Forma::Valor, "VL_EMP"},
        {54, 1, Forma::Fixo, "0"},
        {55, 12, Forma::Texto, "CONTA"},
        {67, 6, Forma::Texto, "AGENCIA"},
        {73, 3, Forma::Texto, "BANCO"},
        {76, 6, Forma::Zeros, "CHEQUE"},
        {82, 11, Forma::Zeros, "DOC_DEBAUT"},
        {93, 3, Forma::Texto, "BANCO_CREDOR"},
        {96, 6, Forma::Texto, "AGENCIA_CREDOR"},
        {102, 13, Forma::Texto, "CONTA_CREDOR"},
        {115, 1, Forma::Texto, "FT_EXERCICIO"},
        {116, 3, Forma::Texto, "TPPAGO"},
        {119, 1, Forma::Texto, "TIPO_CC"},
        {120, 6, Forma::Fixo, "000000"},
    };
}

// The cheque, the automatic-debit document and, for a payment by automatic
// debit, the creditor's bank account; the source and the account's kind.
#define DOCUMENTOS_DO_PAGAMENTO                                                                                        \
    "coalesce(c.CHEQUE, '') CHEQUE, coalesce(c.DOC_DEBAUT, '') DOC_DEBAUT, "                                           \
    "case when coalesce(c.DOC_DEBAUT, '') <> '' then f.BANCO end BANCO_CREDOR, "                                       \
    "case when coalesce(c.DOC_DEBAUT, '') <> '' then f.AGENCIA end AGENCIA_CREDOR, "                                   \
    "case when coalesce(c.DOC_DEBAUT, '') <> '' then f.CONTA end CONTA_CREDOR, "                                       \
    "c.FT_EXERCICIO, c.TPPAGO, p.TIPO_CC "

const QString kSqlEmpenhos = QStringLiteral(
    "select e.NEMP, e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, substring(e.NDESP from 1 for 6) NDESP6, "
    "substring(e.SUBELEMENTO from 2 for 2) SUBELEMENTO23, e.SUBELEMENTO, "
    "case when coalesce(e.NUMEROLICI, '') <> '' then e.TPLICI else '09' end TPLICI, "
    "case when coalesce(e.NUMEROLICI, '') <> '' then e.NUMEROLICI else '000000000' end NUMEROLICI, "
    "e.TPEMPENHO, e.DATA, e.VALOR, "
    "replace(e.HISTORICO, ascii_char(13) || ascii_char(10), ' ') HISTORICO, "
    "replace(e.COMP_HISTORICO, ascii_char(13) || ascii_char(10), ' ') COMP_HISTORICO, "
    "e.FORNECEDOR, e.TPMETA, "
    "coalesce((select first 1 b.NUMERO from TBOBRA b where b.NUMERO = e.NUMEROOBRA and b.GERAR_INFO = 'S'), "
    "'00000000') OBRA, e.FONTE, "
    "coalesce((select first 1 o.CPF from TBORGAO o where o.CODIGO = e.ORGAO and o.ORDENADOR = 'S'), "
    "(select CPF_GESTOR from TBEMPRESA where UND_GESTORA = :ug)) CPF_ORDENADOR "
    "from TBEMPENHO e where e.MMAA = :c and e.ORGAO in " ORGAOS_DA_UNIDADE);

// The day of the competência with the most commitments.
const QString kDiaEmpenhos =
    QStringLiteral("select first 1 e.DATA from TBEMPENHO e where e.MMAA = :c and e.ORGAO in " ORGAOS_DA_UNIDADE
                   " group by e.DATA order by count(*) desc, e.DATA");

const QString kSqlPagamentos = QStringLiteral(
    "select e.ORGAO, c.NEMP, c.PARCELA, c.DATAMOV, c.VL_EMP, p.CONTA, p.AGENCIA, p.BANCO, " DOCUMENTOS_DO_PAGAMENTO
    "from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP join TBPCONTAS p on p.CODIGO = c.CODCONTA "
    "left join TBFORNEC f on f.CPFCNPJ = c.FORNECEDOR "
    "where c.MMAA = :c and c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO = 1 and e.ORGAO in " ORGAOS_DA_UNIDADE
    " and p.TIPOCONTA = '1' and p.CONTA is not null "
    "and p.GRUPO_CONTA in (select GRUPO_CONT from TBORGAO where UND_GESTORA = :ug)");

const QString kSqlEstornoPagamento = QStringLiteral(
    "select e.ORGAO, c.NEMP, c.PARCELA, c.DATAMOV, c.VL_EMP, c.ID, "
    "replace(substring(c.HISTORICO from 1 for 120), ascii_char(13) || ascii_char(10), ' ') HISTORICO "
    "from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP "
    "where c.MMAA = :c and c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO = 2 and e.ORGAO in " ORGAOS_DA_UNIDADE);

// The retention rows of the unit's commitments on retention accounts but
// those of other consignments (summed per payment in a line of their own).
const QString kSqlRetencao =
    QStringLiteral("select e.ORGAO, c.NEMP, c.PARCELA, c.CODIGO, c.VALOR, c.COMPLEMENTO, p.RETENCAO TIPO "
                   "from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP join TBPCONTAS p on p.CODIGO = c.CHAVE "
                   "where c.MMAA = :c and %1 and e.ORGAO in " ORGAOS_DA_UNIDADE " and p.RETENCAO not in ('0', '5')");

std::vector<Registro> registrosMovimento()
{
    const std::vector<Campo> estornoPagamento = {
        {1, 6, Forma::Fixo, "{ug}"},          {7, 4, Forma::Fixo, "{ano}"},     {11, 5, Forma::Texto, "ORGAO"},
        {16, 7, Forma::Zeros, "NEMP"},        {23, 7, Forma::Zeros, "PARCELA"}, {30, 8, Forma::Data, "DATAMOV"},
        {38, 120, Forma::Texto, "HISTORICO"}, {158, 1, Forma::Fixo, "S"},       {159, 16, Forma::Valor, "VL_EMP"},
    };
    std::vector<Campo> estornoPagamento2019 = estornoPagamento;
    estornoPagamento2019.push_back({175, 6, Forma::Fixo, "000000"});
    std::vector<Campo> estornoPagamento2020 = estornoPagamento;
    estornoPagamento2020.push_back({175, 7, Forma::Zeros, "ID"});
    const std::vector<Campo> estornoRetencaoInicio = {
        {1, 6, Forma::Fixo, "{ug}"},   {7, 4, Forma::Fixo, "{ano}"},     {11, 5, Forma::Texto, "ORGAO"},
        {16, 7, Forma::Zeros, "NEMP"}, {23, 7, Forma::Zeros, "PARCELA"}, {30, 1, Forma::Texto, "TIPO"},
    };
    std::vector<Campo> estornoRetencao2019 = estornoRetencaoInicio;
    estornoRetencao2019.insert(
        estornoRetencao2019.end(),
        {{31, 7, Forma::Zeros, "CODIGO"}, {38, 16, Forma::Valor, "VALOR"}, {54, 6, Forma::Fixo, "000000"}});
    std::vector<Campo> estornoRetencao2018 = estornoRetencaoInicio;
    estornoRetencao2018.insert(
        estornoRetencao2018.end(),
        {{31, 50, Forma::Texto, "COMPLEMENTO"}, {81, 16, Forma::Valor, "VALOR"}, {97, 6, Forma::Fixo, "000000"}});
    const QString estornoRetencao = kSqlRetencao.arg(QStringLiteral("c.RD = 1 and c.TPLANCAMENTO = 2"));
    const auto estornoRetencaoEscrita = [](ISagres& g, const QString& a, const Dia&) {
        return g.EstornoRetencao(a, {});
    };

    return {
        {QStringLiteral("Empenhos"),
         {2018, 2019},
         639,
         empenho(2),
         kSqlEmpenhos,
         {12},
         [](ISagres& g, const QString& a, const Dia&) { return g.Empenhos(a, {}); }},
        {QStringLiteral("Empenhos"),
         {2020, 2021},
         640,
         empenho(3),
         kSqlEmpenhos,
         {12},
         [](ISagres& g, const QString& a, const Dia&) { return g.Empenhos(a, {}); }},
        {QStringLiteral("Estorno"),
         {2018, 2019, 2020, 2021},
         180,
         {
             {1, 6, Forma::Fixo, "{ug}"},
             {7, 4, Forma::Texto, "ANO"},
             {11, 5, Forma::Texto, "ORGAO"},
             {16, 7, Forma::Zeros, "EMPENHO"},
             {23, 7, Forma::Zeros, "CODIGO"},
             {30, 8, Forma::Data, "DATA"},
             {38, 16, Forma::Valor, "VALOR"},
             {54, 120, Forma::Texto, "MOTIVO"},
             {174, 1, Forma::Texto, "LIQUIDADO"},
             {175, 6, Forma::Fixo, "000000"},
         },
         QStringLiteral("select ANO, ORGAO, EMPENHO, CODIGO, DATA, VALOR, MOTIVO, LIQUIDADO from TBESTORNOEMP "
                        "where MMAA = :c and ORGAO in " ORGAOS_DA_UNIDADE),
         {4},
         [](ISagres& g, const QString& a, const Dia&) { return g.Estorno(a, {}); }},
        {QStringLiteral("Liquidacao"),
         {2018, 2019, 2020, 2021},
         166,
         mais(liquidacao(), {{151, 10, Forma::Texto, "GRUPOFOLHA"}, {161, 6, Forma::Fixo, "000000"}}),
         // Without "Folha de Terceiros" the payroll group goes with zeros in
         // front, an empty one as blanks.
         QStringLiteral("select ANO, ORGAO, EMPENHO, CODIGO, DATA, TIPO_NF, CHAVE_NFE, NUMERONF, SERIENF, DATANF, "
                        "VALOR_NF, VALOR, case when coalesce(GRUPOFOLHA, '') = '' then null "
                        "else lpad(GRUPOFOLHA, 10, '0') end GRUPOFOLHA "
                        "from TBLIQUIDACAO where MMAA = :c and ORGAO in " ORGAOS_DA_UNIDADE),
         {4},
         [](ISagres& g, const QString& a, const Dia&) { return g.Liquidacao(a, {}, false); }},
        {QStringLiteral("EstornoLiquidacao"),
         {2018, 2019, 2020, 2021},
         186,
         {
             {1, 6, Forma::Fixo, "{ug}"},
             {7, 4, Forma::Fixo, "{ano}"},
             {11, 5, Forma::Texto, "ORGAO"},
             {16, 7, Forma::Zeros, "EMPENHO"},
             {23, 7, Forma::Zeros, "LIQUIDACAO"},
             {30, 7, Forma::Zeros, "CODIGO"},
             {37, 8, Forma::Data, "DATA"},
             {45, 120, Forma::Texto, "MOTIVO"},
             {165, 16, Forma::Valor, "VALOR"},
             {181, 6, Forma::Fixo, "000000"},
         },
         QStringLiteral("select ORGAO, EMPENHO, LIQUIDACAO, CODIGO, DATA, MOTIVO, VALOR from TBESTORNOLIQ "
                        "where MMAA = :c and ORGAO in " ORGAOS_DA_UNIDADE),
         {5},
         [](ISagres& g, const QString& a, const Dia&) { return g.EstornoLiquidacao(a, {}); },
         QStringLiteral("04")},
        {QStringLiteral("Pagamentos"),
         {2018, 2019, 2020, 2021},
         125,
         pagamento({7, 4, Forma::Fixo, "{ano}"}, "NEMP"),
         kSqlPagamentos,
         {3, 4, 5, 6},
         [](ISagres& g, const QString& a, const Dia&) { return g.Pagamentos(a, {}); }},
        {QStringLiteral("EstornoPagamento"),
         {2018, 2019},
         180,
         estornoPagamento2019,
         kSqlEstornoPagamento,
         {3, 4, 5, 8},
         [](ISagres& g, const QString& a, const Dia&) { return g.EstornoPagamento(a, {}); },
         QStringLiteral("04"),
         true,
         {},
         QStringLiteral("05")},
        {QStringLiteral("EstornoPagamento"),
         {2020, 2021},
         181,
         estornoPagamento2020,
         kSqlEstornoPagamento,
         {9},
         [](ISagres& g, const QString& a, const Dia&) { return g.EstornoPagamento(a, {}); },
         QStringLiteral("04")},
        {QStringLiteral("Retencao"),
         {2018, 2019, 2020, 2021},
         52,
         {
             {1, 6, Forma::Fixo, "{ug}"},
             {7, 4, Forma::Fixo, "{ano}"},
             {11, 5, Forma::Texto, "ORGAO"},
             {16, 7, Forma::Zeros, "NEMP"},
             {23, 7, Forma::Zeros, "PARCELA"},
             {30, 16, Forma::Valor, "VALOR"},
             {46, 1, Forma::Texto, "TIPO"},
             {47, 6, Forma::Fixo, "000000"},
         },
         kSqlRetencao.arg(QStringLiteral("c.RETENCAO = 'S' and c.TPLANCAMENTO = 1")),
         {3, 4, 5, 6},
         [](ISagres& g, const QString& a, const Dia&) { return g.Retencao(a, {}); },
         QStringLiteral("03"),
         false},
        {QStringLiteral("EstornoRetencao"),
         {2019, 2020, 2021},
         59,
         estornoRetencao2019,
         estornoRetencao,
         {3, 4, 5, 6},
         estornoRetencaoEscrita,
         QStringLiteral("04"),
         false,
         {},
         QStringLiteral("05")},
        {QStringLiteral("EstornoRetencao"),
         {2018},
         102,
         estornoRetencao2018,
         estornoRetencao,
         {3, 4, 5, 6, 7},
         estornoRetencaoEscrita,
         QStringLiteral("04"),
         false,
         {},
         QStringLiteral("05")},
        // The daily capture: the same lines, of the competência's busiest
        // day only (2018: in UTF-8).
        {QStringLiteral("Empenhos"),
         {2018, 2019},
         639,
         empenho(2),
         kSqlEmpenhos + QStringLiteral(" and e.DATA = :dia"),
         {12},
         [](ISagres& g, const QString& a, const Dia& d) { return g.Empenhos(a, d); },
         QStringLiteral("03"),
         true,
         {},
         {},
         0,
         kDiaEmpenhos},
        {QStringLiteral("Empenhos"),
         {2020, 2021},
         640,
         empenho(3),
         kSqlEmpenhos + QStringLiteral(" and e.DATA = :dia"),
         {12},
         [](ISagres& g, const QString& a, const Dia& d) { return g.Empenhos(a, d); },
         QStringLiteral("03"),
         true,
         {},
         {},
         0,
         kDiaEmpenhos},
        {QStringLiteral("Liquidacao"),
         {2018, 2019, 2020, 2021},
         166,
         mais(liquidacao(), {{151, 10, Forma::Texto, "GRUPOFOLHA"}, {161, 6, Forma::Fixo, "000000"}}),
         QStringLiteral("select ANO, ORGAO, EMPENHO, CODIGO, DATA, TIPO_NF, CHAVE_NFE, NUMERONF, SERIENF, DATANF, "
                        "VALOR_NF, VALOR, case when coalesce(GRUPOFOLHA, '') = '' then null "
                        "else lpad(GRUPOFOLHA, 10, '0') end GRUPOFOLHA "
                        "from TBLIQUIDACAO where MMAA = :c and DATA = :dia and ORGAO in " ORGAOS_DA_UNIDADE),
         {4},
         [](ISagres& g, const QString& a, const Dia& d) { return g.Liquidacao(a, d, false); },
         QStringLiteral("03"),
         true,
         {},
         {},
         0,
         QStringLiteral("select first 1 DATA from TBLIQUIDACAO where MMAA = :c and ORGAO in " ORGAOS_DA_UNIDADE
                        " group by DATA order by count(*) desc, DATA")},
        {QStringLiteral("Pagamentos"),
         {2018, 2019, 2020, 2021},
         125,
         pagamento({7, 4, Forma::Fixo, "{ano}"}, "NEMP"),
         kSqlPagamentos + QStringLiteral(" and c.DATAMOV = :dia"),
         {3, 4, 5, 6},
         [](ISagres& g, const QString& a, const Dia& d) { return g.Pagamentos(a, d); },
         QStringLiteral("03"),
         true,
         {},
         {},
         0,
         QStringLiteral(
             "select first 1 c.DATAMOV from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP "
             "where c.MMAA = :c and c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO = 1 and e.ORGAO in " ORGAOS_DA_UNIDADE
             " group by c.DATAMOV order by count(*) desc, c.DATAMOV"),
         ColunaDia::DataMov},
    };
}

// The bank accounts of the unit's work groups.
#define CONTAS_DA_UNIDADE                                                                                              \
    "(select CODIGO from TBPCONTAS where GRUPO_CONTA in (select GRUPO_CONT from TBORGAO where UND_GESTORA = :ug))"
// The restos a pagar of the unit's organs.
#define RESTOS_DA_UNIDADE                                                                                              \
    "join TBRESTOSAPG r on r.NEMP = c.NEMP_RP and r.ANO = c.ANO_RP and r.ORGAO in " ORGAOS_DA_UNIDADE

// An extra-budget movement's line of 2019 on: %1 its kind of row, %2 its
// amount, %3 the SAGRES code of its account.
const QString kSqlExtra = QStringLiteral(
    "select c.ID, x.CONTABIL_PCASP, c.DATAMOV, c.FORNECEDOR, c.FT_EXERCICIO, c.TPPAGO, b.CONTA, b.AGENCIA, b.BANCO, "
    "b.TIPO_CC, %2 VALOR, c.HISTORICO, x.%3 SAGRES "
    "from TBCAIXA c left join TBPCONTAS b on b.CODIGO = c.CODCONTA left join TBPCONTAS x on x.CODIGO = c.CHAVE "
    "where c.MMAA = :c and %1 and c.TPLANCAMENTO = 1 and c.CODCONTA in " CONTAS_DA_UNIDADE);
const QString kSqlEstornoExtra =
    QStringLiteral("select c.ESTORNO_ID, c.ID, c.DATAMOV, %2 VALOR, c.HISTORICO from TBCAIXA c "
                   "where c.MMAA = :c and %1 and c.TPLANCAMENTO = 2 and c.CODCONTA in " CONTAS_DA_UNIDADE);
const QString kSqlExtra2018 = QStringLiteral(
    "select x.CONTABIL_PCASP, c.TPLANCAMENTO, %2 VALOR from TBCAIXA c join TBPCONTAS x on x.CODIGO = c.CHAVE "
    "where c.MMAA = :c and %1 and c.CODCONTA in " CONTAS_DA_UNIDADE " group by x.CONTABIL_PCASP, c.TPLANCAMENTO");
const QString kReceitaExtra = QStringLiteral("c.RD = 1 and c.OE = 2");
const QString kDespesaExtra = QStringLiteral("c.RD = 2 and c.OE = 2");
// A payment goes with the greater of its net and gross amounts.
const QString kValorDespesa = QStringLiteral("case when c.VALOR < c.VL_EMP then c.VL_EMP else c.VALOR end");

// The transfers with the partner accounts (of a kind from 1 to 89, with
// the partner's code), per partner account: %1 the column of the partner's
// account, %2 that of the unit's, %3 the kind of row, %4 the kind written.
const QString kPassagemTransferencia = QStringLiteral(
    "select case when p.UG_SAGRES <> :ug then p.UG_SAGRES "
    "when p.UG_SAGRES starting with '1' then '2' || substring(p.UG_SAGRES from 2) "
    "when p.UG_SAGRES starting with '2' then '1' || substring(p.UG_SAGRES from 2) else p.UG_SAGRES end PARCEIRA, "
    "%4 TIPO, c.TPLANCAMENTO, sum(c.VALOR) VALOR "
    "from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.%1 "
    "where c.MMAA = :c and c.RD = 3 and c.TPLANCAMENTO = %3 and p.TRANSFERENCIA > 0 and p.TRANSFERENCIA < 90 "
    "and p.UG_SAGRES is not null and c.%2 in " CONTAS_DA_UNIDADE
    " group by p.CODIGO, p.UG_SAGRES, p.TRANSFERENCIA, c.TPLANCAMENTO");
QString sqlTransferencia(bool recebida, bool reversoSemTipo)
{
    const QString a = recebida ? QStringLiteral("CODCONTA") : QStringLiteral("CHAVE");
    const QString b = recebida ? QStringLiteral("CHAVE") : QStringLiteral("CODCONTA");
    return kPassagemTransferencia.arg(a, b, QStringLiteral("1"), QStringLiteral("p.TRANSFERENCIA")) +
           QStringLiteral(" union all ") +
           kPassagemTransferencia.arg(b, a, QStringLiteral("2"),
                                      reversoSemTipo ? QStringLiteral("0") : QStringLiteral("p.TRANSFERENCIA"));
}

const QString kSqlPagamentosRestos =
    QStringLiteral("select c.ANO_RP, r.ORGAO, c.NEMP_RP, c.PARCELA, c.CODIGO, c.DATAMOV, c.VL_EMP, p.CONTA, p.AGENCIA, "
                   "p.BANCO, " DOCUMENTOS_DO_PAGAMENTO "from TBCAIXA c " RESTOS_DA_UNIDADE
                   " join TBPCONTAS p on p.CODIGO = c.CODCONTA "
                   "left join TBFORNEC f on f.CPFCNPJ = c.FORNECEDOR "
                   "where c.MMAA = :c and c.NEMP_RP is not null and c.RD = 2 and c.OE = 2 and c.TPLANCAMENTO = 1 "
                   "and p.TIPOCONTA = '1' and p.CONTA is not null "
                   "and p.GRUPO_CONTA in (select GRUPO_CONT from TBORGAO where UND_GESTORA = :ug)");

const QString kSqlEstornoPagamentoRestos =
    QStringLiteral("select c.ANO_RP, r.ORGAO, c.NEMP_RP, c.PARCELA, c.CODIGO, c.DATAMOV, c.VL_EMP, "
                   "replace(substring(c.HISTORICO from 1 for 120), ascii_char(13) || ascii_char(10), ' ') HISTORICO "
                   "from TBCAIXA c " RESTOS_DA_UNIDADE
                   " where c.MMAA = :c and c.RD = 2 and c.OE = 2 and c.TPLANCAMENTO = 2 and c.NEMP_RP is not null");

// Retentions of restos a pagar but those of other consignments (summed).
const QString kSqlRetencaoRestos = QStringLiteral(
    "select c.ANO_RP, r.ORGAO, c.NEMP_RP, c.PARCELA, c.CODIGO, c.DATAMOV, c.VALOR, c.COMPLEMENTO, p.RETENCAO TIPO, "
    "replace(substring(c.HISTORICO from 1 for 120), ascii_char(13) || ascii_char(10), ' ') HISTORICO "
    "from TBCAIXA c " RESTOS_DA_UNIDADE " join TBPCONTAS p on p.CODIGO = c.CHAVE "
    "where c.MMAA = :c and c.RD = 1 and %1 and p.RETENCAO not in ('0', '5')");

// The texts of the expense nature's first digits, as the court names them.
const std::vector<std::pair<const char*, const char*>> kCategorias = {{"3", "Despesas Correntes"},
                                                                      {"4", "Despesas de Capital"}};
const std::vector<std::pair<const char*, const char*>> kGrupos = {
    {"1", "Pessoal e Encargos Sociais"}, {"2", "Juros e Encargos da Dívida"},
    {"3", "Outras Despesas Correntes"},  {"4", "Investimentos"},
    {"5", "Inversões Financeiras"},      {"6", "Amortização da Dívida"}};
const std::vector<std::pair<const char*, const char*>> kModalidades = {
    {"20", "Transferências à União"},
    {"22", "Execução Orçamentária Delegada à União"},
    {"30", "Transferências a Estados e ao Distrito Federal"},
    {"31", "Transferências a Estados e ao Distrito Federal - Fundo a Fundo"},
    {"32", "Execução Orçamentária Delegada a Estados e ao Distrito Federal"},
    {"35", "Transferências Fundo a Fundo aos Estados e ao Distrito Federal à conta de recursos de que tratam os §§ "
           "1º e 2º do art. 24 da Lei Complementar nº 141, de 2012"},
    {"36", "Transferências Fundo a Fundo aos Estados e ao Distrito Federal à conta de recursos de que trata o art. "
           "25 da Lei Complementar nº 141, de 2012"},
    {"40", "Transferências a Municípios"},
    {"41", "Transferências a Municípios - Fundo a Fundo"},
    {"42", "Execução Orçamentária Delegada a Municípios"},
    {"45", "Transferências Fundo a Fundo aos Municípios à conta de recursos de que tratam os §§ 1º e 2º do art. 24 "
           "da Lei Complementar nº 141, de 2012"},
    {"46", "Transferências Fundo a Fundo aos Municípios à conta de recursos de que trata o art.25 da Lei "
           "Complementar nº 141, de 2012"},
    {"50", "Transferências a Instituições Privadas sem Fins Lucrativos"},
    {"60", "Transferências a Instituições Privadas com Fins Lucrativos"},
    {"67", "Execução de Contrato de Parceria Público-Privada – PPP"},
    {"70", "Transferências a Instituições Multigovernamentais"},
    {"71", "Transferências a Consórcios Públicos mediante contrato de rateio"},
    {"72", "Execução Orçamentária Delegada a Consórcios Públicos"},
    {"73", "Transferências a Consórcios Públicos mediante contrato de rateio à conta de recursos de que tratam os "
           "§§ 1º e 2º do art. 24 da Lei Complementar nº 141, de 2012"},
    {"74", "Transferências a Consórcios Públicos mediante contrato de rateio à conta de recursos de que trata o "
           "art. 25 da Lei Complementar nº 141, de 2012"},
    {"75", "Transferências a Instituições Multigovernamentais à conta de recursos de que tratam os §§ 1º e 2º do "
           "art. 24 da Lei Complementar nº 141, de 2012"},
    {"76", "Transferências a Instituições Multigovernamentais à conta de recursos de que trata o art. 25 da Lei "
           "Complementar nº 141, de 2012"},
    {"80", "Transferências ao Exterior"},
    {"90", "Aplicações Diretas"},
    {"91", "Aplicação Direta Decorrente de Operação entre Órgãos, Fundos e Entidades Integrantes dos Orçamentos "
           "Fiscal e da Seguridade Social"},
    {"92", "Aplicação Direta de Recursos Recebidos de Outros Entes da Federação Decorrentes de Delegação ou "
           "Descentralização"},
    {"93", "Aplicação Direta Decorrente de Operação de Órgãos, Fundos e Entidades Integrantes dos Orçamentos "
           "Fiscal e da Seguridade Social com Consórcio Público do qual o Ente Participe"},
    {"94", "Aplicação Direta Decorrente de Operação de Órgãos, Fundos e Entidades Integrantes dos Orçamentos "
           "Fiscal e da Seguridade Social com Consórcio Público do qual o Ente Não Participe"},
    {"95", "Aplicação Direta à conta de recursos de que tratam os §§ 1º e 2º do art. 24 da Lei Complementar nº 141, "
           "de 2012"},
    {"96", "Aplicação Direta à conta de recursos de que trata o art. 25 da Lei Complementar nº 141, de 2012"},
    {"99", "A definir"},
};

// A table of texts as an SQL case over `expressao`.
QString casoSql(const QString& expressao, const std::vector<std::pair<const char*, const char*>>& textos)
{
    QString sql = QStringLiteral("case ") + expressao;
    for (const auto& [codigo, texto] : textos)
        sql += QStringLiteral(" when '%1' then '%2'").arg(QString::fromUtf8(codigo), QString::fromUtf8(texto));
    return sql + QStringLiteral(" end");
}

// Restos a pagar inscribed: every code followed by its description; from
// 2021 the whole sub-element code.
Registro restosInscritos(int larguraSubelemento)
{
    const int d = larguraSubelemento - 2;
    const QString sql =
        QStringLiteral("select (select RAZSOC from TBEMPRESA where UND_GESTORA = :ug) RAZSOC, r.ANO, r.ORGAO, "
                       "o.DESCR DESCR_ORGAO, r.FUNCAO, f.DESCR DESCR_FUNCAO, r.SUBFUNCAO, s.DESCR DESCR_SUBFUNCAO, "
                       "r.PROGRAMA, p.DESCR DESCR_PROGRAMA, r.ACAO, a.DESCR DESCR_ACAO, "
                       "substring(r.NDESP from 1 for 6) NATUREZA, substring(r.NDESP from 1 for 1) CATEGORIA, ") +
        casoSql(QStringLiteral("substring(r.NDESP from 1 for 1)"), kCategorias) +
        QStringLiteral(" DESCR_CATEGORIA, substring(r.NDESP from 2 for 1) GRUPO, ") +
        casoSql(QStringLiteral("substring(r.NDESP from 2 for 1)"), kGrupos) +
        QStringLiteral(" DESCR_GRUPO, substring(r.NDESP from 3 for 2) MODALIDADE, ") +
        casoSql(QStringLiteral("substring(r.NDESP from 3 for 2)"), kModalidades) +
        QStringLiteral(" DESCR_MODALIDADE, substring(r.NDESP from 5 for 2) ELEMENTO, n.DESCR DESCR_ELEMENTO, "
                       "substring(r.SUBELEMENTO from 2 for 2) SUBELEMENTO23, r.SUBELEMENTO, "
                       "(select first 1 x.DESCRICAO from TBSUBELEMENTO x where x.COD_SUBELEMENTO = r.SUBELEMENTO "
                       "and x.COD_ELEMENTO = substring(r.NDESP from 5 for 2)) DESCR_SUBELEMENTO, "
                       "r.NEMP, r.DATA, r.FORNECEDOR, c.NOME, r.FONTE, t.DESCR DESCR_FONTE, "
                       "replace(r.HISTORICO, ascii_char(13) || ascii_char(10), ' ') HISTORICO, "
                       "r.VALOR_RP_P + r.VALOR_RP_NP VALOR_RP, r.VALOR_RP_P, r.VALOR_RP_NP "
                       "from TBRESTOSAPG r left join TBORGAO o on o.CODIGO = r.ORGAO "
                       "left join TBFUNCAO f on f.CODIGO = r.FUNCAO left join TBSUBFUNCAO s on s.CODIGO = r.SUBFUNCAO "
                       "left join TBPROGRAMA p on p.CODIGO = r.PROGRAMA left join TBACAO a on a.CODIGO = r.ACAO "
                       "left join TBNDESP n on n.CODIGO = r.NDESP left join TBFORNEC c on c.CPFCNPJ = r.FORNECEDOR "
                       "left join TBFONTE t on t.CODIGO = r.FONTE "
                       "where r.MMAA = :c and r.DATACAD > '2021-01-01' "
                       "and r.ORGAO in " ORGAOS_DA_UNIDADE);
    return {QStringLiteral("RestosInscritos"),
            larguraSubelemento == 2 ? std::vector<int>{2019, 2020} : std::vector<int>{2021},
            3329 + d,
            {
                {1, 6, Forma::Fixo, "{ug}"},
                {7, 250, Forma::Texto, "RAZSOC"},
                {257, 4, Forma::Texto, "ANO"},
                {261, 5, Forma::Texto, "ORGAO"},
                {266, 250, Forma::Texto, "DESCR_ORGAO"},
                {516, 2, Forma::Texto, "FUNCAO"},
                {518, 100, Forma::Texto, "DESCR_FUNCAO"},
                {618, 3, Forma::Texto, "SUBFUNCAO"},
                {621, 100, Forma::Texto, "DESCR_SUBFUNCAO"},
                {721, 4, Forma::Texto, "PROGRAMA"},
                {725, 300, Forma::Texto, "DESCR_PROGRAMA"},
                {1025, 4, Forma::Texto, "ACAO"},
                {1029, 500, Forma::Texto, "DESCR_ACAO"},
                {1529, 6, Forma::Texto, "NATUREZA"},
                {1535, 1, Forma::Texto, "CATEGORIA"},
                {1536, 50, Forma::Texto, "DESCR_CATEGORIA"},
                {1586, 1, Forma::Texto, "GRUPO"},
                {1587, 50, Forma::Texto, "DESCR_GRUPO"},
                {1637, 2, Forma::Texto, "MODALIDADE"},
                {1639, 100, Forma::Texto, "DESCR_MODALIDADE"},
                {1739, 2, Forma::Texto, "ELEMENTO"},
                {1741, 100, Forma::Texto, "DESCR_ELEMENTO"},
                {1841, larguraSubelemento, Forma::Texto, d == 0 ? "SUBELEMENTO23" : "SUBELEMENTO"},
                {1843 + d, 100, Forma::Texto, "DESCR_SUBELEMENTO"},
                {1943 + d, 7, Forma::Zeros, "NEMP"},
                {1950 + d, 8, Forma::Data, "DATA"},
                {1958 + d, 14, Forma::Texto, "FORNECEDOR"},
                {1972 + d, 150, Forma::Texto, "NOME"},
                {2122 + d, 1, Forma::Fixo, "2"},
                {2123 + d, 3, Forma::Texto, "FONTE"},
                {2126 + d, 150, Forma::Texto, "DESCR_FONTE"},
                {2276 + d, 1000, Forma::Texto, "HISTORICO"},
                {3276 + d, 16, Forma::Valor, "VALOR_RP"},
                {3292 + d, 16, Forma::Valor, "VALOR_RP_P"},
                {3308 + d, 16, Forma::Valor, "VALOR_RP_NP"},
                {3324 + d, 6, Forma::Fixo, "000000"},
            },
            sql,
            {2, 24},
            [](ISagres& g, const QString& a, const Dia&) { return g.RestosInscritos(a); },
            QStringLiteral("01")};
}

std::vector<Registro> registrosReceitaERestos()
{
    const std::vector<Campo> extra = {
        {1, 6, Forma::Fixo, "{ug}"},
        {7, 7, Forma::Zeros, "ID"},
        {14, 9, Forma::Texto, "CONTABIL_PCASP"},
        {23, 8, Forma::Data, "DATAMOV"},
        {31, 14, Forma::Texto, "FORNECEDOR"},
        {45, 1, Forma::Texto, "FT_EXERCICIO"},
        {46, 3, Forma::Texto, "TPPAGO"},
        {49, 1, Forma::Fixo, "0"},
        {50, 12, Forma::Texto, "CONTA"},
        {62, 6, Forma::Texto, "AGENCIA"},
        {68, 3, Forma::Texto, "BANCO"},
        {71, 1, Forma::Texto, "TIPO_CC"},
        {72, 16, Forma::Valor, "VALOR"},
        {88, 500, Forma::Texto, "HISTORICO"},
        {588, 8, Forma::Texto, "SAGRES"},
        {596, 6, Forma::Fixo, "000000"},
    };
    const std::vector<Campo> estornoExtra = {
        {1, 6, Forma::Fixo, "{ug}"},     {7, 7, Forma::Zeros, "ESTORNO_ID"}, {14, 7, Forma::Zeros, "ID"},
        {21, 8, Forma::Data, "DATAMOV"}, {29, 16, Forma::Valor, "VALOR"},    {45, 255, Forma::Texto, "HISTORICO"},
        {300, 6, Forma::Fixo, "000000"},
    };
    const std::vector<Campo> extra2018 = {
        {1, 6, Forma::Fixo, "{ug}"},           {7, 9, Forma::Texto, "CONTABIL_PCASP"},
        {16, 1, Forma::Texto, "TPLANCAMENTO"}, {17, 16, Forma::Valor, "VALOR"},
        {33, 6, Forma::Fixo, "{c}"},           {39, 6, Forma::Fixo, "000000"},
    };
    const std::vector<Campo> transferencia = {
        {1, 6, Forma::Fixo, "{ug}"},           {7, 6, Forma::Texto, "PARCEIRA"}, {13, 1, Forma::Texto, "TIPO"},
        {14, 1, Forma::Texto, "TPLANCAMENTO"}, {15, 16, Forma::Valor, "VALOR"},  {31, 6, Forma::Fixo, "000000"},
    };
    const std::vector<Campo> estornoPagamentoRestosInicio = {
        {1, 6, Forma::Fixo, "{ug}"},      {7, 4, Forma::Texto, "ANO_RP"},   {11, 5, Forma::Texto, "ORGAO"},
        {16, 7, Forma::Zeros, "NEMP_RP"}, {23, 7, Forma::Zeros, "PARCELA"},
    };
    std::vector<Campo> estornoPagamentoRestos2019 = estornoPagamentoRestosInicio;
    estornoPagamentoRestos2019.insert(estornoPagamentoRestos2019.end(), {{30, 7, Forma::Zeros, "CODIGO"},
                                                                         {37, 8, Forma::Data, "DATAMOV"},
                                                                         {45, 120, Forma::Texto, "HISTORICO"},
                                                                         {165, 1, Forma::Fixo, "S"},
                                                                         {166, 16, Forma::Valor, "VL_EMP"},
                                                                         {182, 6, Forma::Fixo, "000000"}});
    std::vector<Campo> estornoPagamentoRestos2018 = estornoPagamentoRestosInicio;
    estornoPagamentoRestos2018.insert(estornoPagamentoRestos2018.end(), {{30, 8, Forma::Data, "DATAMOV"},
                                                                         {38, 120, Forma::Texto, "HISTORICO"},
                                                                         {158, 1, Forma::Fixo, "S"},
                                                                         {159, 16, Forma::Valor, "VL_EMP"},
                                                                         {175, 6, Forma::Fixo, "000000"}});
    const std::vector<Campo> estornoRetencaoRestosInicio = {
        {1, 6, Forma::Fixo, "{ug}"},      {7, 4, Forma::Texto, "ANO_RP"},   {11, 5, Forma::Texto, "ORGAO"},
        {16, 7, Forma::Zeros, "NEMP_RP"}, {23, 7, Forma::Zeros, "PARCELA"}, {30, 1, Forma::Texto, "TIPO"},
    };
    std::vector<Campo> estornoRetencaoRestos2019 = estornoRetencaoRestosInicio;
    estornoRetencaoRestos2019.insert(estornoRetencaoRestos2019.end(), {{31, 7, Forma::Zeros, "CODIGO"},
                                                                       {38, 8, Forma::Data, "DATAMOV"},
                                                                       {46, 120, Forma::Texto, "HISTORICO"},
                                                                       {166, 16, Forma::Valor, "VALOR"},
                                                                       {182, 6, Forma::Fixo, "000000"}});
    std::vector<Campo> estornoRetencaoRestos2018 = estornoRetencaoRestosInicio;
    estornoRetencaoRestos2018.insert(
        estornoRetencaoRestos2018.end(),
        {{31, 50, Forma::Texto, "COMPLEMENTO"}, {81, 16, Forma::Valor, "VALOR"}, {97, 6, Forma::Fixo, "000000"}});
    const QString estornoRetencaoRestos = kSqlRetencaoRestos.arg(QStringLiteral("c.TPLANCAMENTO = 2"));
    const auto escritaEstornoRetencaoRestos = [](ISagres& g, const QString& a, const Dia&) {
        return g.EstornoRetencaoRestos(a);
    };
    const auto escritaEstornoPagamentoRestos = [](ISagres& g, const QString& a, const Dia&) {
        return g.EstornoPagamentoRestos(a);
    };

    return {
        restosInscritos(2),
        restosInscritos(3),
        {QStringLiteral("ReceitaOrcamentaria"),
         {2018, 2019, 2020, 2021},
         48,
         {
             {1, 6, Forma::Fixo, "{ug}"},
             {7, 8, Forma::Texto, "CODIGOSTN"},
             {15, 1, Forma::Texto, "TPLANCAMENTO"},
             {16, 1, Forma::Texto, "FT_EXERCICIO"},
             {17, 3, Forma::Texto, "TPPAGO"},
             {20, 1, Forma::Texto, "TIPO_LAN_REC"},
             {21, 16, Forma::Valor, "VALOR"},
             {37, 6, Forma::Fixo, "{c}"},
             {43, 6, Forma::Fixo, "000000"},
         },
         QStringLiteral(
             "select r.CODIGOSTN, c.TPLANCAMENTO, c.FT_EXERCICIO, c.TPPAGO, c.TIPO_LAN_REC, sum(c.VALOR) VALOR "
             "from TBCAIXA c join TBRECEITA r on r.CODIGO = c.CODRECEITA and r.VERSAO = :versao "
             "where c.MMAA = :c and c.RD = 1 and c.OE = 1 and c.CODCONTA in " CONTAS_DA_UNIDADE
             " group by r.CODIGOSTN, c.TPLANCAMENTO, c.FT_EXERCICIO, c.TPPAGO, c.TIPO_LAN_REC"),
         {1, 2, 3, 4, 5},
         [](ISagres& g, const QString& a, const Dia&) { return g.ReceitaOrcamentaria(a); }},
        {QStringLiteral("ReceitaExtra"),
         {2019, 2020, 2021},
         601,
         extra,
         kSqlExtra.arg(kReceitaExtra, QStringLiteral("c.VALOR"), QStringLiteral("SAGRESREC")),
         {1},
         [](ISagres& g, const QString& a, const Dia&) { return g.ReceitaExtra(a); }},
        {QStringLiteral("DespesaExtra"),
         {2019, 2020, 2021},
         601,
         extra,
         kSqlExtra.arg(kDespesaExtra, kValorDespesa, QStringLiteral("SAGRESDESP")),
         {1},
         [](ISagres& g, const QString& a, const Dia&) { return g.DespesaExtra(a); }},
        {QStringLiteral("EstornoReceitaExtra"),
         {2019, 2020, 2021},
         305,
         estornoExtra,
         kSqlEstornoExtra.arg(kReceitaExtra, QStringLiteral("c.VALOR")),
         {2},
         [](ISagres& g, const QString& a, const Dia&) { return g.EstornoReceitaExtraOrcamentaria(a); },
         QStringLiteral("08")},
        {QStringLiteral("EstornoDespesaExtra"),
         {2019, 2020, 2021},
         305,
         estornoExtra,
         kSqlEstornoExtra.arg(kDespesaExtra, kValorDespesa),
         {2},
         [](ISagres& g, const QString& a, const Dia&) { return g.EstornoDespesaExtraOrcamentaria(a); },
         QStringLiteral("05")},
        {QStringLiteral("ReceitaExtra"),
         {2018},
         44,
         extra2018,
         kSqlExtra2018.arg(kReceitaExtra, QStringLiteral("sum(c.VALOR)")),
         {1, 2},
         [](ISagres& g, const QString& a, const Dia&) { return g.ReceitaExtra(a); }},
        {QStringLiteral("DespesaExtra"),
         {2018},
         44,
         extra2018,
         kSqlExtra2018.arg(
             kDespesaExtra,
             QStringLiteral("case when sum(c.VALOR) < sum(c.VL_EMP) then sum(c.VL_EMP) else sum(c.VALOR) end")),
         {1, 2},
         [](ISagres& g, const QString& a, const Dia&) { return g.DespesaExtra(a); }},
        {QStringLiteral("TransfRecebida"),
         {2019, 2020, 2021},
         36,
         transferencia,
         sqlTransferencia(true, false),
         {1, 2, 3, 4},
         [](ISagres& g, const QString& a, const Dia&) { return g.TransfRecebida(a); }},
        {QStringLiteral("TransfConcedida"),
         {2019, 2020, 2021},
         36,
         transferencia,
         sqlTransferencia(false, false),
         {1, 2, 3, 4},
         [](ISagres& g, const QString& a, const Dia&) { return g.TransfConcedida(a); }},
        {QStringLiteral("TransfRecebida"),
         {2018},
         36,
         transferencia,
         sqlTransferencia(true, true),
         {1, 2, 3, 4},
         [](ISagres& g, const QString& a, const Dia&) { return g.TransfRecebida(a); }},
        {QStringLiteral("TransfConcedida"),
         {2018},
         36,
         transferencia,
         sqlTransferencia(false, true),
         {1, 2, 3, 4},
         [](ISagres& g, const QString& a, const Dia&) { return g.TransfConcedida(a); }},
        {QStringLiteral("LiquidacaoRestos"),
         {2018, 2019, 2020, 2021},
         156,
         mais(liquidacao(), {{151, 6, Forma::Fixo, "000000"}}),
         QStringLiteral("select l.ANO, r.ORGAO, l.EMPENHO, l.CODIGO, l.DATA, l.TIPO_NF, l.CHAVE_NFE, l.NUMERONF, "
                        "l.SERIENF, l.DATANF, l.VALOR_NF, l.VALOR from TBLIQUIDACAO_RP l "
                        "join TBRESTOSAPG r on r.NEMP = l.EMPENHO and r.ANO = l.ANO "
                        "where l.MMAA = :c and r.ORGAO in " ORGAOS_DA_UNIDADE),
         {3, 4, 1},
         [](ISagres& g, const QString& a, const Dia&) { return g.LiquidacaoRestos(a); }},
        {QStringLiteral("PagamentosRestos"),
         {2018, 2019, 2020, 2021},
         125,
         pagamento({7, 4, Forma::Texto, "ANO_RP"}, "NEMP_RP"),
         kSqlPagamentosRestos,
         {1, 3, 4, 5, 6},
         [](ISagres& g, const QString& a, const Dia&) { return g.PagamentosRestos(a); },
         QStringLiteral("03"),
         true,
         {},
         QStringLiteral("04")},
        {QStringLiteral("EstornoPagamentoRestos"),
         {2019, 2020, 2021},
         187,
         estornoPagamentoRestos2019,
         kSqlEstornoPagamentoRestos,
         {5},
         escritaEstornoPagamentoRestos,
         QStringLiteral("05")},
        {QStringLiteral("EstornoPagamentoRestos"),
         {2018},
         180,
         estornoPagamentoRestos2018,
         kSqlEstornoPagamentoRestos,
         {1, 3, 4, 5, 8},
         escritaEstornoPagamentoRestos,
         QStringLiteral("05")},
        {QStringLiteral("RetencaoRestos"),
         {2018, 2019, 2020, 2021},
         52,
         {
             {1, 6, Forma::Fixo, "{ug}"},
             {7, 4, Forma::Texto, "ANO_RP"},
             {11, 5, Forma::Texto, "ORGAO"},
             {16, 7, Forma::Zeros, "NEMP_RP"},
             {23, 7, Forma::Zeros, "PARCELA"},
             {30, 16, Forma::Valor, "VALOR"},
             {46, 1, Forma::Texto, "TIPO"},
             {47, 6, Forma::Fixo, "000000"},
         },
         kSqlRetencaoRestos.arg(QStringLiteral("c.RETENCAO = 'S' and c.TPLANCAMENTO = 1")),
         {1, 3, 4, 5, 6},
         [](ISagres& g, const QString& a, const Dia&) { return g.RetencaoRestos(a); },
         QStringLiteral("05"),
         false},
        {QStringLiteral("EstornoRetencaoRestos"),
         {2019, 2020, 2021},
         187,
         estornoRetencaoRestos2019,
         estornoRetencaoRestos,
         {1, 3, 4, 5, 6},
         escritaEstornoRetencaoRestos,
         QStringLiteral("05"),
         false},
        {QStringLiteral("EstornoRetencaoRestos"),
         {2018},
         102,
         estornoRetencaoRestos2018,
         estornoRetencaoRestos,
         {1, 3, 4, 5, 6, 7},
         escritaEstornoRetencaoRestos,
         QStringLiteral("05"),
         false},
        {QStringLiteral("CancelamentoRestos"),
         {2018, 2019, 2020, 2021},
         180,
         {
             {1, 6, Forma::Fixo, "{ug}"},
             {7, 4, Forma::Texto, "ANO"},
             {11, 5, Forma::Texto, "ORGAO"},
             {16, 7, Forma::Zeros, "NEMP"},
             {23, 7, Forma::Zeros, "NUMERO_EST"},
             {30, 8, Forma::Data, "DATA"},
             {38, 16, Forma::Valor, "VALOR"},
             {54, 120, Forma::Texto, "HISTORICO"},
             {174, 1, Forma::Texto, "LIQUIDADO"},
             {175, 6, Forma::Fixo, "000000"},
         },
         QStringLiteral("select ANO, ORGAO, NEMP, NUMERO_EST, DATA, VALOR, LIQUIDADO, "
                        "replace(HISTORICO, ascii_char(13) || ascii_char(10), ' ') HISTORICO "
                        "from TBCANCEL_RESTOS where MMAA = :c and ORGAO in " ORGAOS_DA_UNIDADE),
         {4},
         [](ISagres& g, const QString& a, const Dia&) { return g.CancelamentoRestos(a); },
         QStringLiteral("05")},
    };
}

// The unit's bank accounts, with the columns the bank files carry.
#define CONTAS_BANCARIAS_DA_UNIDADE                                                                                    \
    "p.TIPOCONTA = '1' and p.CONTA is not null and p.GRUPO_CONTA in "                                                  \
    "(select GRUPO_CONT from TBORGAO where UND_GESTORA = :ug)"

// The journal lines of the unit's file in a month other than January and
// December: the unit's own, and the decree entries of the legislative unit
// of the same code after its first digit.
#define LINHAS_DIARIO_DA_UNIDADE                                                                                       \
    "l.MMAA = :c and (l.UND_GESTORA = :ug or (l.UND_GESTORA = '1' || substring(cast(:ug as varchar(6)) from 2) "       \
    "and l.HISTORICO like '%DECRETO%'))"

std::vector<Campo> contaBancaria()
{
    return {{1, 6, Forma::Fixo, "{ug}"},
            {7, 1, Forma::Fixo, "0"},
            {8, 12, Forma::Texto, "CONTA"},
            {20, 6, Forma::Texto, "AGENCIA"},
            {26, 3, Forma::Texto, "BANCO"}};
}

// Opening balances of the bank accounts outside the run of cash accounts,
// those with at most one opening row: its amount, taken away when the
// account is the row's counterpart.
const QString kSqlSaldoInicial = QStringLiteral(
    "select p.CONTA, p.AGENCIA, p.BANCO, p.TIPO_CC, "
    "coalesce((select c.VALOR from TBCAIXA c where c.RD = 0 and c.OE = 0 and c.CODCONTA = p.CODIGO), "
    "-(select c.VALOR from TBCAIXA c where c.RD = 0 and c.OE = 0 and c.CHAVE = p.CODIGO), 0) VALOR "
    "from TBPCONTAS p where p.CA = '1' and p.CONTABIL_PCASP <> '111110100' and " CONTAS_BANCARIAS_DA_UNIDADE
    " and (select count(*) from TBCAIXA c where c.RD = 0 and c.OE = 0 "
    "and (c.CODCONTA = p.CODIGO or c.CHAVE = p.CODIGO)) <= 1");

// The balance of the unit's bank accounts at the end of the month, outside
// the run of cash accounts (which sorts first and ends in one line): the
// opening rows, every movement dated before the first day of the next month
// by the bank view (a transfer out of CODCONTA and into CHAVE) and the
// month's reconciliation items (2 and 3 taken away, the others added), for
// the active accounts registered up to the competência.
const QString kSqlSaldoMensal = QStringLiteral(
    "select p.CONTA, p.AGENCIA, p.BANCO, p.TIPO_CC, "
    "coalesce((select sum(case when c.CODCONTA = p.CODIGO then c.VALOR else -c.VALOR end) from TBCAIXA c "
    "where c.RD = 0 and c.OE = 0 and (c.CODCONTA = p.CODIGO or c.CHAVE = p.CODIGO)), 0) + "
    "coalesce((select sum(case when c.RD = 3 then case when c.CODCONTA = p.CODIGO then -c.VALOR else c.VALOR end "
    "when c.DC = '+' and ((c.OE = 2 and c.TPLANCAMENTO = 1) or (c.OE = 1 and c.TPLANCAMENTO = 1 and "
    "c.TIPO_LAN_REC = 1) or (c.OE = 1 and c.TPLANCAMENTO = 2 and c.TIPO_LAN_REC > 1)) then c.VALOR "
    "when c.DC = '+' then -c.VALOR when c.TPLANCAMENTO = 1 then -c.VALOR else c.VALOR end) from TBCAIXA c "
    "where c.DATAMOV < dateadd(1 month to " PRIMEIRO_DIA_DA_COMPETENCIA ") and c.RD not in (0, 4) "
    "and c.RETENCAO = 'N' and (c.CODCONTA = p.CODIGO or c.CHAVE = p.CODIGO)), 0) + "
    "coalesce((select sum(case when k.TIPO in ('2', '3') then -k.VALOR else k.VALOR end) from TBCONCILIACAO k "
    "where k.MMAA = :c and k.PCONTAS = p.CODIGO), 0) VALOR "
    "from TBPCONTAS p where p.CA = '1' and p.CONTABIL_PCASP > '111110100' and " CONTAS_BANCARIAS_DA_UNIDADE
    " and substring(p.MMAA from 3 for 4) || substring(p.MMAA from 1 for 2) <= " ANO_DA_COMPETENCIA
    " || " MES_DA_COMPETENCIA);

Registro cadastroContas(std::vector<int> edicoes, const QString& condicao)
{
    return {QStringLiteral("CadastroContaBancaria"),
            std::move(edicoes),
            96,
            {
                {1, 6, Forma::Fixo, "{ug}"},
                {7, 1, Forma::Fixo, "0"},
                {8, 12, Forma::Texto, "CONTA"},
                {20, 1, Forma::Texto, "CA"},
                {21, 3, Forma::Texto, "BANCO"},
                {24, 6, Forma::Texto, "AGENCIA"},
                {30, 60, Forma::Texto, "DESCRICAO"},
                {90, 1, Forma::Texto, "TIPO_CC"},
                {91, 6, Forma::Fixo, "000000"},
            },
            QStringLiteral("select p.CONTA, p.CA, p.BANCO, p.AGENCIA, p.DESCRICAO, p.TIPO_CC from TBPCONTAS p "
                           "where " CONTAS_BANCARIAS_DA_UNIDADE " and ") +
                condicao,
            {2, 4, 5},
            [](ISagres& g, const QString& a, const Dia&) { return g.CadastroContas(a, {}); },
            QStringLiteral("01")};
}

// Each paying source of an active bank account twice: of the exercise (1)
// and of the earlier ones (2).
Registro relacionamentoFonte(std::vector<int> edicoes, const QString& fontes)
{
    return {QStringLiteral("RelacionamentoCCorrenteFontePagadora"),
            std::move(edicoes),
            39,
            mais(contaBancaria(), {{29, 1, Forma::Texto, "EXERCICIO"},
                                   {30, 3, Forma::Texto, "TPPAGO"},
                                   {33, 1, Forma::Texto, "TIPO_CC"},
                                   {34, 6, Forma::Fixo, "000000"}}),
            QStringLiteral("select p.CONTA, p.AGENCIA, p.BANCO, e.EXERCICIO, t.TPPAGO, p.TIPO_CC "
                           "from TBTPPAGO t join TBPCONTAS p on p.CODIGO = t.PCONTAS "
                           "cross join (select '1' EXERCICIO from RDB$DATABASE union all "
                           "select '2' from RDB$DATABASE) e "
                           "where p.CA = '1' and " CONTAS_BANCARIAS_DA_UNIDADE " and ") +
                fontes,
            {2, 3, 4, 5, 6},
            [](ISagres& g, const QString& a, const Dia&) { return g.RelacionamentoCCorrenteFontePagadora(a, {}); },
            QStringLiteral("01")};
}

// 2018: an extra-budget account's PCASP code with the SAGRES code of its
// revenue or expense, once per PCASP code (the codes whose accounts all
// carry one same code of eight characters).
Registro relacionamentoExtra(const QString& nome, const char* coluna, Escrita escrever)
{
    return {nome,
            {2018},
            29,
            {
                {1, 6, Forma::Fixo, "{ug}"},
                {7, 9, Forma::Texto, "CONTABIL_PCASP"},
                {16, 8, Forma::Texto, "SAGRES"},
                {24, 6, Forma::Fixo, "000000"},
            },
            QStringLiteral("select CONTABIL_PCASP, min(%1) SAGRES from TBPCONTAS where EXTRAORC <> 0 "
                           "and RPEXERCICIO <> 'S' group by CONTABIL_PCASP having min(%1) = max(%1) "
                           "and count(*) = count(%1) and char_length(min(%1)) = 8")
                .arg(QString::fromLatin1(coluna)),
            {1},
            std::move(escrever),
            QStringLiteral("01"),
            false};
}

// The creditors under an 11-character CPF or a 14-character CNPJ: the
// document's width moves the rest of the line.
Registro fornecedores(int largura)
{
    const int d = largura - 11;
    return {
        QStringLiteral("Fornecedores"),
        {2018, 2019, 2020, 2021},
        104 + d,
        {{1, 6, Forma::Fixo, "{ug}"},
         {7, largura, Forma::Texto, "CPFCNPJ"},
         {18 + d, 80, Forma::Texto, "NOME"},
         {98 + d, 1, Forma::Texto, "TIPOCREDOR"},
         {99 + d, 6, Forma::Fixo, "000000"}},
        QStringLiteral("select CPFCNPJ, NOME, TIPOCREDOR from TBFORNEC where char_length(CPFCNPJ) = %1").arg(largura),
        {1},
        [](ISagres& g, const QString& a, const Dia&) { return g.Fornecedores(a, {}); },
        QStringLiteral("01"),
        false};
}

std::vector<Registro> registrosCadastrosEDiario()
{
    return {
        cadastroContas({2019, 2020, 2021}, QStringLiteral("1 = 1")),
        // In 2018 without the accounts numbered all zeros.
        cadastroContas({2018}, QStringLiteral("p.CONTA <> '000000000000'")),
        relacionamentoExtra(QStringLiteral("RelacionamentoReceitaExtra"), "SAGRESREC",
                            [](ISagres& g, const QString& a, const Dia&) { return g.RelacionamentoReceitaExtra(a); }),
        relacionamentoExtra(QStringLiteral("RelacionamentoDespesaExtra"), "SAGRESDESP",
                            [](ISagres& g, const QString& a, const Dia&) { return g.RelacionamentoDespesaExtra(a); }),
        relacionamentoFonte({2019, 2020, 2021}, QStringLiteral("t.ATIVA = 'S'")),
        // In 2018 the inactive sources too.
        relacionamentoFonte({2018}, QStringLiteral("1 = 1")),
        {QStringLiteral("SaldoInicial"),
         {2018, 2019, 2020, 2021},
         51,
         mais(contaBancaria(),
              {{29, 16, Forma::Valor, "VALOR"}, {45, 1, Forma::Texto, "TIPO_CC"}, {46, 6, Forma::Fixo, "000000"}}),
         kSqlSaldoInicial,
         {2, 3, 4},
         [](ISagres& g, const QString& a, const Dia&) { return g.SaldoInicial(a); },
         QStringLiteral("01"),
         false},
        {QStringLiteral("SaldoMensal"),
         {2018, 2019, 2020, 2021},
         51,
         mais(contaBancaria(),
              {{29, 16, Forma::Valor, "VALOR"}, {45, 1, Forma::Texto, "TIPO_CC"}, {46, 6, Forma::Fixo, "000000"}}),
         kSqlSaldoMensal,
         {2, 3, 4},
         [](ISagres& g, const QString& a, const Dia&) { return g.SaldoMensal(a); },
         QStringLiteral("03"),
         false},
        {QStringLiteral("ConciliacaoBancaria"),
         {2018, 2019, 2020, 2021},
         235,
         mais(contaBancaria(), {{29, 8, Forma::Zeros, "CODIGO"},
                                {37, 1, Forma::Texto, "TIPO"},
                                {38, 150, Forma::Texto, "DESCRICAO"},
                                {188, 8, Forma::Data, "DTDOCUMENTO"},
                                {196, 6, Forma::Texto, "CHEQUE"},
                                {202, 11, Forma::Texto, "DOCUMENTO"},
                                {213, 16, Forma::Valor, "VALOR"},
                                {229, 1, Forma::Texto, "TIPO_CC"},
                                {230, 6, Forma::Fixo, "000000"}}),
         // The cheque with zeros after it, the document with zeros before it
         // (blanks when there is none).
         QStringLiteral("select p.CONTA, p.AGENCIA, p.BANCO, k.CODIGO, k.TIPO, k.DESCRICAO, k.DTDOCUMENTO, "
                        "rpad(coalesce(k.CHEQUE, ''), 6, '0') CHEQUE, "
                        "case when coalesce(k.DOCUMENTO, '') = '' then null else lpad(k.DOCUMENTO, 11, '0') end "
                        "DOCUMENTO, k.VALOR, p.TIPO_CC "
                        "from TBCONCILIACAO k join TBPCONTAS p on p.CODIGO = k.PCONTAS "
                        "where k.MMAA = :c and " CONTAS_BANCARIAS_DA_UNIDADE),
         {5},
         [](ISagres& g, const QString& a, const Dia&) { return g.ConciliacaoBancaria(a); }},
        fornecedores(11),
        fornecedores(14),
        {QStringLiteral("Ordenador"),
         {2018, 2019, 2020, 2021},
         73,
         {
             {1, 6, Forma::Fixo, "{ug}"},
             {7, 11, Forma::Texto, "CPF"},
             {18, 50, Forma::Texto, "NOME"},
             {68, 6, Forma::Fixo, "000000"},
         },
         // The manager first, then the organs' own officers but the manager.
         QStringLiteral("select CPF_GESTOR CPF, GESTOR NOME from TBEMPRESA where UND_GESTORA = :ug union all "
                        "select o.CPF, o.RESPONSAVEL from TBORGAO o where o.ORDENADOR = 'S' and o.UND_GESTORA = :ug "
                        "and o.CPF is distinct from (select CPF_GESTOR from TBEMPRESA where UND_GESTORA = :ug)"),
         {1, 2},
         [](ISagres& g, const QString& a, const Dia&) { return g.Ordenador(a, {}); }},
        {QStringLiteral("CodigoAgrupamentoFolhaPagamento"),
         {2018, 2019, 2020, 2021},
         102,
         {
             {1, 6, Forma::Fixo, "{ug}"},
             {7, 10, Forma::Zeros, "CODIGO"},
             {17, 80, Forma::Texto, "DESCRICAO"},
             {97, 6, Forma::Fixo, "000000"},
         },
         // In January every group of the unit.
         QStringLiteral("select CODIGO, DESCRICAO from TBGRUPOFOLHA where UND_GESTORA = :ug"),
         {1},
         [](ISagres& g, const QString& a, const Dia&) { return g.CodigoAgrupamentoFolhaPagamento(a); },
         QStringLiteral("01")},
        {QStringLiteral("RelacionamentoLiquidacaoCodigoAgrupamentoFolhaPagamento"),
         {2019, 2020, 2021},
         41,
         {
             {1, 6, Forma::Fixo, "{ug}"},
             {7, 5, Forma::Texto, "ORGAO"},
             {12, 7, Forma::Zeros, "EMPENHO"},
             {19, 7, Forma::Zeros, "CODIGO"},
             {26, 10, Forma::Texto, "GRUPOFOLHA"},
             {36, 6, Forma::Fixo, "000000"},
         },
         QStringLiteral("select ORGAO, EMPENHO, CODIGO, case when GRUPOFOLHA = '' then null "
                        "else lpad(GRUPOFOLHA, 10, '0') end GRUPOFOLHA from TBLIQUIDACAO "
                        "where MMAA = :c and GRUPOFOLHA is not null and ORGAO in " ORGAOS_DA_UNIDADE),
         {3},
         [](ISagres& g, const QString& a, const Dia&) {
             return g.RelacionamentoLiquidacaoCodigoAgrupamentoFolhaPagamento(a, false);
         }},
        {QStringLiteral("RelacionamentoEmpenhoObra"),
         {2018, 2019, 2020, 2021},
         38,
         {
             {1, 6, Forma::Fixo, "{ug}"},
             {7, 5, Forma::Texto, "ORGAO"},
             {12, 7, Forma::Zeros, "NEMP"},
             {19, 6, Forma::Texto, "UND_GESTORA"},
             {25, 8, Forma::Texto, "NUMEROOBRA"},
             {33, 6, Forma::Fixo, "000000"},
         },
         QStringLiteral("select e.ORGAO, e.NEMP, b.UND_GESTORA, e.NUMEROOBRA from TBEMPENHO e "
                        "join TBOBRA b on b.NUMERO = e.NUMEROOBRA and b.GERAR_INFO = 'S' "
                        "where e.MMAA = :c and e.ORGAO in " ORGAOS_DA_UNIDADE),
         {2},
         [](ISagres& g, const QString& a, const Dia&) { return g.RelacionamentoEmpenhoObra(a); }},
        {QStringLiteral("RelacionamentoEmpenhoLicitacao"),
         {2018, 2019, 2020, 2021},
         41,
         {
             {1, 6, Forma::Fixo, "{ug}"},
             {7, 5, Forma::Texto, "ORGAO"},
             {12, 7, Forma::Zeros, "NEMP"},
             {19, 6, Forma::Texto, "UND_GESTORA_LICI"},
             {25, 9, Forma::Texto, "NUMEROLICI"},
             {34, 2, Forma::Texto, "TPLICI"},
             {36, 6, Forma::Fixo, "000000"},
         },
         QStringLiteral("select ORGAO, NEMP, UND_GESTORA_LICI, NUMEROLICI, TPLICI from TBEMPENHO "
                        "where MMAA = :c and NUMEROLICI is not null and ORGAO in " ORGAOS_DA_UNIDADE),
         {2},
         [](ISagres& g, const QString& a, const Dia&) { return g.RelacionamentoEmpenhoLicitacao(a); }},
        {QStringLiteral("LancamentoContabil"),
         {2018, 2019, 2020, 2021},
         95,
         {
             {1, 6, Forma::Fixo, "{ug}"},
             {7, 8, Forma::Zeros, "DIARIO_FIN"},
             {15, 9, Forma::Zeros, "CONTABIL"},
             {24, 1, Forma::Texto, "DC"},
             {25, 16, Forma::Valor, "VALOR"},
             {41, 30, Forma::Fixo, "                              "},
             {71, 2, Forma::Fixo, "00"},
             {73, 1, Forma::Texto, "EXTRA"},
             {74, 4, Forma::Texto, "ANOLOA"},
             {78, 5, Forma::Texto, "ORGAO"},
             {83, 7, Forma::Texto, "NEMP"},
             {90, 6, Forma::Fixo, "000000"},
         },
         // The commitment's number, year and organ from the pieces of its
         // classification.
         QStringLiteral("select l.DIARIO_FIN, l.CONTABIL, l.DC, l.VALOR, l.EXTRA, "
                        "substring(l.CLASSIFIC_DO from 8 for 4) ANOLOA, substring(l.CLASSIFIC_DO from 12 for 5) ORGAO, "
                        "substring(l.CLASSIFIC_DO from 1 for 7) NEMP from TBLANCONTABIL l "
                        "where " LINHAS_DIARIO_DA_UNIDADE),
         {1, 2, 3, 4},
         [](ISagres& g, const QString& a, const Dia&) { return g.LancamentoContabil(a); }},
        {QStringLiteral("DiarioFinanceiro"),
         {2018, 2019, 2020, 2021},
         180,
         {
             {1, 6, Forma::Fixo, "{ug}"},
             {7, 8, Forma::Zeros, "DIARIO_FIN"},
             {15, 8, Forma::Data, "DATA"},
             {23, 1, Forma::Texto, "TIPO"},
             {24, 1, Forma::Texto, "TPMOVIMENTO"},
             {25, 150, Forma::Texto, "HISTORICO"},
             {175, 6, Forma::Fixo, "000000"},
         },
         // The first line of each financial-journal entry.
         QStringLiteral("select l.DIARIO_FIN, l.DATA, l.TIPO, l.TPMOVIMENTO, "
                        "replace(substring(l.HISTORICO from 1 for 150), ascii_char(13) || ascii_char(10), ' ') "
                        "HISTORICO from TBLANCONTABIL l where " LINHAS_DIARIO_DA_UNIDADE
                        " and not exists (select 1 from TBLANCONTABIL m where m.DIARIO_FIN = l.DIARIO_FIN "
                        "and m.NUMERO < l.NUMERO and m.MMAA = l.MMAA and m.UND_GESTORA = l.UND_GESTORA)"),
         {1},
         [](ISagres& g, const QString& a, const Dia&) { return g.DiarioFinanceiro(a); }},
    };
}

// The decree lines of the monthly budget update, by kind of credit: the
// decree lines `selecao` picks, summed per appropriation; %1 the kind of
// credit, %2 the amount, %3 the rows, %4 the selection.
const QString kLinhaDecreto =
    QStringLiteral("select o.UND_GESTORA, d.ANO, d.ORGAO, d.FUNCAO, d.SUBFUNCAO, d.PROGRAMA, d.ACAO, d.NUMERO, "
                   "'1' ATO, %1 CREDITO, substring(d.NDESP from 1 for 6) NDESP, d.FONTE, %2 VALOR "
                   "from TBDECRETO d join TBORGAO o on o.CODIGO = d.ORGAO "
                   "where d.MMAA = :c and %3 and %4 "
                   "group by o.UND_GESTORA, d.NUMERO, d.ANO, d.ORGAO, d.FUNCAO, d.SUBFUNCAO, d.PROGRAMA, d.ACAO, "
                   "substring(d.NDESP from 1 for 6), d.FONTE, d.DATA, d.TIPO, d.LEI having %2 > 0");
QString sqlLinhasDecreto(const QString& selecao)
{
    const QString lei56 = QStringLiteral("d.LEI in (select NUMERO from TBLEIS where TIPO in (5, 6))");
    auto doTipo = [](const char* tipo) {
        return QStringLiteral("d.TIPO = '%1' and d.NDESP not starting with '9'").arg(QLatin1String(tipo));
    };
    auto linha = [&](const QString& credito, const char* valor, const QString& linhas) {
        return kLinhaDecreto.arg(credito, QString::fromLatin1(valor), linhas, selecao);
    };
    const QStringList partes = {
        // An intra-budget nature but in an annulment: its whole amount.
        linha(QStringLiteral("'05'"), "sum(d.VALOR)", QStringLiteral("d.NDESP starting with '9' and d.TIPO <> 'A'")),
        linha(QStringLiteral("case when %1 then '12' else '11' end").arg(lei56), "sum(d.VALOR)",
              QStringLiteral("d.TIPO = 'A'")),
        linha(QStringLiteral("'10'"), "sum(d.VALOR)", doTipo("X")),
        linha(QStringLiteral("'02'"), "sum(d.VALOR_SF)", doTipo("S")),
        linha(QStringLiteral("'03'"), "sum(d.VALOR_EA)", doTipo("S")),
        linha(QStringLiteral("case when %1 then '13' else '04' end").arg(lei56), "sum(d.VALOR_AD)", doTipo("S")),
        linha(QStringLiteral("'01'"), "sum(d.VALOR_OC)", doTipo("S")),
        linha(QStringLiteral("'07'"), "sum(d.VALOR_SF)", doTipo("E")),
        linha(QStringLiteral("'09'"), "sum(d.VALOR_EA)", doTipo("E")),
        linha(QStringLiteral("'08'"), "sum(d.VALOR_AD)", doTipo("E")),
        linha(QStringLiteral("'06'"), "sum(d.VALOR_OC)", doTipo("E")),
    };
    return partes.join(QStringLiteral(" union all "));
}

// The budget update's line of a decree (act 1) or of an official letter
// (act 2), under the managing unit of `ug`.
std::vector<Campo> linhaAtualizacao(Campo ug)
{
    return {
        ug,
        {7, 4, Forma::Texto, "ANO"},
        {11, 5, Forma::Texto, "ORGAO"},
        {16, 2, Forma::Texto, "FUNCAO"},
        {18, 3, Forma::Texto, "SUBFUNCAO"},
        {21, 4, Forma::Texto, "PROGRAMA"},
        {25, 4, Forma::Texto, "ACAO"},
        {29, 6, Forma::Fixo, "000000"},
        {35, 4, Forma::Texto, "NUMERO"},
        {39, 4, Forma::Texto, "ANO"},
        {43, 1, Forma::Texto, "ATO"},
        {44, 2, Forma::Texto, "CREDITO"},
        {46, 6, Forma::Texto, "NDESP"},
        {52, 1, Forma::Fixo, "1"},
        {53, 3, Forma::Texto, "FONTE"},
        {56, 16, Forma::Valor, "VALOR"},
        {72, 6, Forma::Fixo, "000000"},
    };
}

// The budget-structure files the 2018 update writes beside its own file.
ArquivosAdicionaisSagres aoLadoDe(const QString& arquivo)
{
    return ArquivosAdicionaisSagres(QFileInfo(arquivo).absolutePath() + u'/');
}

// The appropriations of the law above zero, summed per line; %1 the managing
// unit's column, %2 the organs read.
const QString kSqlDotacao =
    QStringLiteral("select %1 UND_GESTORA, l.ANOLOA, l.ORGAO, l.FUNCAO, l.SUBFUNCAO, l.PROGRAMA, l.ACAO, "
                   "substring(l.NDESP from 1 for 6) NATDESP, l.FONTE, sum(l.VL_LEIATUAL) VALOR "
                   "from TBLOADESPESAS l join TBORGAO o on o.CODIGO = l.ORGAO "
                   "where l.ANOLOA = " ANO_DA_COMPETENCIA " and l.VL_LEIATUAL > 0 and %2 "
                   "group by 1, 2, 3, 4, 5, 6, 7, 8, 9");

Registro dotacao(std::vector<int> edicoes, const QString& sql)
{
    return {QStringLiteral("Dotacao"),
            std::move(edicoes),
            66,
            {
                {1, 6, Forma::Texto, "UND_GESTORA"},
                {7, 4, Forma::Texto, "ANOLOA"},
                {11, 5, Forma::Texto, "ORGAO"},
                {16, 2, Forma::Texto, "FUNCAO"},
                {18, 3, Forma::Texto, "SUBFUNCAO"},
                {21, 4, Forma::Texto, "PROGRAMA"},
                {25, 4, Forma::Texto, "ACAO"},
                {29, 6, Forma::Fixo, "000000"},
                {35, 6, Forma::Texto, "NATDESP"},
                {41, 1, Forma::Fixo, "1"},
                {42, 3, Forma::Texto, "FONTE"},
                {45, 16, Forma::Valor, "VALOR"},
                {61, 6, Forma::Fixo, "000000"},
            },
            sql,
            {2, 3, 4, 5, 6, 8, 10},
            [](ISagres& g, const QString& a, const Dia&) { return g.Dotacao(a, {}); },
            QStringLiteral("01")};
}

// 2018 and 2019: the unit's organs, and the legislative's in the
// executive's file (2018: unless the executive is another unit's).
#define ORGAOS_2019(coluna)                                                                                            \
    coluna " in (select CODIGO from TBORGAO where UND_GESTORA = :ug or (PODER = '1' and exists "                       \
           "(select 1 from TBORGAO where PODER = '2' and UND_GESTORA = :ug)))"
#define ORGAOS_2018(coluna)                                                                                            \
    coluna " in (select CODIGO from TBORGAO where UND_GESTORA = :ug or (PODER = '1' and not exists "                   \
           "(select 1 from TBORGAO where PODER = '2' and UND_GESTORA <> :ug)))"

// The decrees file of the month `mes`; `orgaos` the condition on ORGAO of
// the editions whose executive file holds only some organs' acts.
Registro decretosEOficios(std::vector<int> edicoes, const QString& mes, const QString& sufixo = {},
                          const QString& orgaos = QStringLiteral("1 = 1"))
{
    return {QStringLiteral("DecretoseOficios"),
            std::move(edicoes),
            41,
            {
                {1, 6, Forma::Fixo, "{ug}"},
                {7, 4, Forma::Texto, "ANO"},
                {11, 4, Forma::Texto, "NUMERO"},
                {15, 4, Forma::Texto, "ANO"},
                {19, 8, Forma::Texto, "LEI"},
                {27, 8, Forma::Data, "DATA"},
                {35, 1, Forma::Texto, "ATO"},
                {36, 6, Forma::Fixo, "000000"},
            },
            // The decrees (1) and the official letters (2) of every organ in the
            // executive's file; a letter in the exercise year under the first
            // budget law, dated by its reallocation rows.
            QStringLiteral("select NUMERO, ANO, DATA, LEI, '1' ATO from TBDECRETO where MMAA = :c and %1 "
                           "group by NUMERO, ANO, DATA, LEI union all "
                           "select r.OFICIO, " ANO_DA_COMPETENCIA ", min(r.DATA), "
                           "(select first 1 NUMERO from TBLEIS where TIPO = 0 order by NUMERO), '2' "
                           "from TBREMANEJAMENTO r where r.MMAA = :c and r.OFICIO is not null and %1 group by r.OFICIO")
                .arg(orgaos),
            {2, 1, 6},
            [](ISagres& g, const QString& a, const Dia&) { return g.Decretos(a, {}); },
            mes,
            false,
            {},
            {},
            0,
            {},
            ColunaDia::Data,
            sufixo};
}

// The budget update's letter lines: the reallocation rows of the
// competência that carry a letter, summed per appropriation and side, in the
// exercise year; "14" the side that gives, "15" the side that receives. %1
// the managing unit's column, %2 the rows read.
const QString kLinhaOficio =
    QStringLiteral("select %1 UND_GESTORA, " ANO_DA_COMPETENCIA " ANO, r.ORGAO, r.FUNCAO, r.SUBFUNCAO, "
                   "r.PROGRAMA, r.ACAO, r.OFICIO NUMERO, '2' ATO, "
                   "case r.TIPO when 'A' then '14' when 'S' then '15' else '  ' end CREDITO, "
                   "substring(r.NDESP from 1 for 6) NDESP, r.FONTE, sum(r.VALOR) VALOR "
                   "from TBREMANEJAMENTO r join TBORGAO o on o.CODIGO = r.ORGAO "
                   "where r.OFICIO is not null and r.MMAA = :c and %2 group by 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12");

// From 2020 the monthly file leaves out the letters that touch an
// appropriation entered since the competência's first day (those go with
// the daily capture).
#define OFICIOS_SEM_DOTACAO_NOVA                                                                                       \
    "not exists (select 1 from TBREMANEJAMENTO x join TBLOADESPESAS l on l.ORGAO = x.ORGAO "                           \
    "and l.FUNCAO = x.FUNCAO and l.SUBFUNCAO = x.SUBFUNCAO and l.PROGRAMA = x.PROGRAMA and l.ACAO = x.ACAO "           \
    "and substring(l.NDESP from 1 for 6) = substring(x.NDESP from 1 for 6) and l.FONTE = x.FONTE "                     \
    "where x.OFICIO = r.OFICIO and l.ANOLOA = " ANO_DA_COMPETENCIA " and l.DATALAN >= " PRIMEIRO_DIA_DA_COMPETENCIA    \
    ")"

// The budget update of May, whose letters the generated years carry (and no
// decree).
Registro atualizacaoOficios(std::vector<int> edicoes, Campo ug, const QString& sql, Escrita escrever)
{
    return {QStringLiteral("AtualizacaoOrcamentaria"),
            std::move(edicoes),
            77,
            linhaAtualizacao(ug),
            sql,
            {2, 3, 4, 5, 6, 8, 11, 12, 14},
            std::move(escrever),
            QStringLiteral("05"),
            true,
            {},
            {},
            0,
            {},
            ColunaDia::Data,
            QStringLiteral("_oficios")};
}

// The budget's structure and the credit changes, from 2020 under the managing
// unit of each organ.
std::vector<Registro> registrosOrcamento()
{
    return {
        {QStringLiteral("UnidadeOrcamentaria"),
         {2020, 2021},
         140,
         mais(unidade({1, 6, Forma::Texto, "UND_GESTORA"}), {{135, 6, Forma::Fixo, "000000"}}),
         // In January the organs of the law's appropriations.
         QStringLiteral(
             "select o.UND_GESTORA, o.CODIGO, o.DESCR, o.RESPONSAVEL, o.CPF, o.TIPOATO, o.PODER from TBORGAO o "
             "where o.CODIGO in (select ORGAO from TBLOADESPESAS where ANOLOA = '2021' "
             "and VL_LEIATUAL is not null)"),
         {1},
         [](ISagres& g, const QString& a, const Dia&) { return g.UnidadeOrcamentaria(a, {}); },
         QStringLiteral("01"),
         false},
        {QStringLiteral("Programas"),
         {2020, 2021},
         238,
         mais(programa({1, 6, Forma::Texto, "UND_GESTORA"}), {{233, 6, Forma::Fixo, "000000"}}),
         // Each programme of the law once per managing unit of its organs,
         // with its first objective.
         QStringLiteral(
             "select distinct o.UND_GESTORA, p.CODIGO, p.DESCR, p.OBJMILENIO, "
             "(select first 1 substring(j.DESCRICAO from 1 for 150) from TBOBJETIVO_PROGRAMA j "
             "where j.PROGRAMA = p.CODIGO order by j.CODIGO) OBJETIVO "
             "from TBLOADESPESAS l join TBORGAO o on o.CODIGO = l.ORGAO join TBPROGRAMA p on p.CODIGO = l.PROGRAMA "
             "where l.ANOLOA = '2021' and l.VL_LEIATUAL is not null"),
         {0, 1},
         [](ISagres& g, const QString& a, const Dia&) { return g.Programas(a, {}); },
         QStringLiteral("01")},
        {QStringLiteral("Acao"),
         {2020, 2021},
         287,
         mais(acao({1, 6, Forma::Texto, "UND_GESTORA"}), {{282, 6, Forma::Fixo, "000000"}}),
         QStringLiteral("select distinct o.UND_GESTORA, a.CODIGO, a.DESCR, a.DESCRICAOMETA, a.MEDIDA, "
                        "case a.TIPO when 'P' then '1' when 'A' then '2' else '0' end TIPO "
                        "from TBLOADESPESAS l join TBORGAO o on o.CODIGO = l.ORGAO join TBACAO a on a.CODIGO = l.ACAO "
                        "where l.ANOLOA = '2021' and l.VL_LEIATUAL is not null"),
         {0, 1},
         [](ISagres& g, const QString& a, const Dia&) { return g.Acao(a, {}); },
         QStringLiteral("01")},
        dotacao({2020, 2021}, kSqlDotacao.arg(QStringLiteral("o.UND_GESTORA"), QStringLiteral("1 = 1"))),
        // 2019: the legislative unit only its own organs.
        dotacao({2019}, kSqlDotacao.arg(QStringLiteral(UNIDADE_DO_ORGAO("o")),
                                        QStringLiteral("(substring(cast(:ug as varchar(6)) from 1 for 1) <> '1' or "
                                                       "l.ORGAO in " ORGAOS_DA_UNIDADE ")"))),
        dotacao({2018},
                kSqlDotacao.arg(QStringLiteral("cast(:ug as varchar(6))"), QStringLiteral(ORGAOS_2018("l.ORGAO")))),
        {QStringLiteral("ReceitaPrevista"),
         {2019, 2020, 2021},
         47,
         mais(receitaPrevista({1, 6, Forma::Texto, "UND_GESTORA"}, {7, 4, Forma::Fixo, "{ano}"}, "CODIGOSTN"),
              {{42, 6, Forma::Fixo, "000000"}}),
         QStringLiteral("select r.CODIGOSTN, l.FONTE, l.UND_GESTORA, l.TIPO_LANC, sum(l.VL_LEIATUAL) VALOR "
                        "from TBLOARECEITA l join TBRECEITA r on r.CODIGO = l.CODIGO and r.VERSAO = :versao "
                        "where l.ANOLOA = '2021' group by 1, 2, 3, 4 having sum(l.VL_LEIATUAL) <> 0"),
         {0, 2, 4, 5},
         [](ISagres& g, const QString& a, const Dia&) { return g.ReceitaPrevista(a); },
         QStringLiteral("01")},
        // Until 2019 the unit exporting, or the organ's own when its code
        // begins after "2"; 2018 always the unit exporting.
        {QStringLiteral("UnidadeOrcamentaria"),
         {2019},
         140,
         mais(unidade({1, 6, Forma::Texto, "UND_GESTORA"}), {{135, 6, Forma::Fixo, "000000"}}),
         QStringLiteral("select " UNIDADE_DO_ORGAO(
             "o") " UND_GESTORA, o.CODIGO, o.DESCR, o.RESPONSAVEL, o.CPF, "
                  "o.TIPOATO, o.PODER from TBORGAO o where o.CODIGO in (select ORGAO from TBLOADESPESAS "
                  "where ANOLOA = '2021' and VL_LEIATUAL is not null)"),
         {1},
         [](ISagres& g, const QString& a, const Dia&) { return g.UnidadeOrcamentaria(a, {}); },
         QStringLiteral("01"),
         false},
        {QStringLiteral("UnidadeOrcamentaria"),
         {2018},
         140,
         mais(unidade({1, 6, Forma::Fixo, "{ug}"}), {{135, 6, Forma::Fixo, "000000"}}),
         QStringLiteral("select o.CODIGO, o.DESCR, o.RESPONSAVEL, o.CPF, o.TIPOATO, o.PODER from TBORGAO o "
                        "where o.CODIGO in (select ORGAO from TBLOADESPESAS where ANOLOA = '2018' "
                        "and VL_LEIATUAL is not null)"),
         {1},
         [](ISagres& g, const QString& a, const Dia&) { return g.UnidadeOrcamentaria(a, {}); },
         QStringLiteral("01"),
         false},
        // Until 2019 each programme and action of the law once under the unit
        // exporting (then once more per other managing unit).
        {QStringLiteral("Programas"),
         {2018, 2019},
         238,
         mais(programa({1, 6, Forma::Fixo, "{ug}"}), {{233, 6, Forma::Fixo, "000000"}}),
         QStringLiteral("select p.CODIGO, p.DESCR, p.OBJMILENIO, "
                        "(select first 1 substring(j.DESCRICAO from 1 for 150) from TBOBJETIVO_PROGRAMA j "
                        "where j.PROGRAMA = p.CODIGO order by j.CODIGO) OBJETIVO from TBPROGRAMA p "
                        "where p.CODIGO in (select PROGRAMA from TBLOADESPESAS where VL_LEIATUAL is not null)"),
         {0, 1},
         [](ISagres& g, const QString& a, const Dia&) { return g.Programas(a, {}); },
         QStringLiteral("01"),
         false},
        {QStringLiteral("Acao"),
         {2018, 2019},
         287,
         mais(acao({1, 6, Forma::Fixo, "{ug}"}), {{282, 6, Forma::Fixo, "000000"}}),
         QStringLiteral("select a.CODIGO, a.DESCR, a.DESCRICAOMETA, a.MEDIDA, "
                        "case a.TIPO when 'P' then '1' when 'A' then '2' else '0' end TIPO from TBACAO a "
                        "where a.CODIGO in (select ACAO from TBLOADESPESAS where VL_LEIATUAL is not null)"),
         {0, 1},
         [](ISagres& g, const QString& a, const Dia&) { return g.Acao(a, {}); },
         QStringLiteral("01"),
         false},
        {QStringLiteral("ReceitaPrevista"),
         {2018},
         47,
         mais(receitaPrevista({1, 6, Forma::Fixo, "{ug}"}, {7, 4, Forma::Fixo, "{ano}"}, "CODIGOSTN"),
              {{42, 6, Forma::Fixo, "000000"}}),
         // Only the forecast of the unit exporting.
         QStringLiteral("select r.CODIGOSTN, l.FONTE, l.TIPO_LANC, sum(l.VL_LEIATUAL) VALOR "
                        "from TBLOARECEITA l join TBRECEITA r on r.CODIGO = l.CODIGO and r.VERSAO = :versao "
                        "where l.ANOLOA = '2018' and l.UND_GESTORA = :ug group by 1, 2, 3 "
                        "having sum(l.VL_LEIATUAL) <> 0"),
         {2, 4, 5},
         [](ISagres& g, const QString& a, const Dia&) { return g.ReceitaPrevista(a); },
         QStringLiteral("01")},
        // June and July 2020 only: every commitment of the unit up to the
        // competência with its kind of target. Only the 2020 layout writes it
        // and a year of 2021 has no commitment before June 2020: it is read
        // here over the generated year of 2018, whose commitments all come
        // before it.
        {QStringLiteral("RelacionamentoEmpenhoTipoMeta"),
         {2020},
         23,
         {
             {1, 6, Forma::Fixo, "{ug}"},
             {7, 5, Forma::Texto, "ORGAO"},
             {12, 4, Forma::Texto, "ANOLOA"},
             {16, 7, Forma::Zeros, "NEMP"},
             {23, 1, Forma::Texto, "TPMETA"},
         },
         QStringLiteral("select ORGAO, ANOLOA, NEMP, TPMETA from TBEMPENHO where substring(MMAA from 3 for 4) || "
                        "substring(MMAA from 1 for 2) <= '202006' and ORGAO in " ORGAOS_DA_UNIDADE),
         {3},
         [](ISagres& g, const QString& a, const Dia&) { return g.RelacionamentoEmpenhoTipoMeta(a); },
         QStringLiteral("06"),
         true,
         QStringLiteral("062020"),
         {},
         2018},
        {QStringLiteral("AtualizacaoOrcamentaria"),
         {2020, 2021},
         77,
         linhaAtualizacao({1, 6, Forma::Texto, "UND_GESTORA"}),
         sqlLinhasDecreto(QStringLiteral("d.NUMERO not in (select NUMERO from TBDECRETO where TIPO in ('E', 'X'))")),
         {2, 3, 4, 5, 6, 8, 11, 12, 14},
         [](ISagres& g, const QString& a, const Dia&) { return g.AtualizacaoOrcamentatia(a, {}, {}); },
         QStringLiteral("03"),
         false},
        // Until 2019 under the unit exporting; 2019 without the decrees
        // numbered like a special credit, 2018 with every decree.
        {QStringLiteral("AtualizacaoOrcamentaria"),
         {2019},
         77,
         linhaAtualizacao({1, 6, Forma::Fixo, "{ug}"}),
         sqlLinhasDecreto(QStringLiteral(
             "d.NUMERO not in (select NUMERO from TBDECRETO where TIPO = 'E') and " ORGAOS_2019("d.ORGAO"))),
         {2, 3, 4, 5, 6, 8, 11, 12, 14},
         [](ISagres& g, const QString& a, const Dia&) { return g.AtualizacaoOrcamentatia(a, {}, {}); },
         QStringLiteral("03"),
         false},
        {QStringLiteral("AtualizacaoOrcamentaria"),
         {2018},
         77,
         linhaAtualizacao({1, 6, Forma::Fixo, "{ug}"}),
         sqlLinhasDecreto(QStringLiteral(ORGAOS_2018("d.ORGAO"))),
         {2, 3, 4, 5, 6, 8, 11, 12, 14},
         [](ISagres& g, const QString& a, const Dia&) { return g.AtualizacaoOrcamentatia(a, {}, aoLadoDe(a)); },
         QStringLiteral("03"),
         false},
        atualizacaoOficios(
            {2020, 2021}, {1, 6, Forma::Texto, "UND_GESTORA"},
            kLinhaOficio.arg(QStringLiteral("o.UND_GESTORA"), QStringLiteral(OFICIOS_SEM_DOTACAO_NOVA)),
            [](ISagres& g, const QString& a, const Dia&) { return g.AtualizacaoOrcamentatia(a, {}, {}); }),
        atualizacaoOficios(
            {2019}, {1, 6, Forma::Fixo, "{ug}"},
            kLinhaOficio.arg(QStringLiteral("o.UND_GESTORA"), QStringLiteral(ORGAOS_2019("r.ORGAO"))),
            [](ISagres& g, const QString& a, const Dia&) { return g.AtualizacaoOrcamentatia(a, {}, {}); }),
        atualizacaoOficios(
            {2018}, {1, 6, Forma::Fixo, "{ug}"},
            kLinhaOficio.arg(QStringLiteral("o.UND_GESTORA"), QStringLiteral(ORGAOS_2018("r.ORGAO"))),
            [](ISagres& g, const QString& a, const Dia&) { return g.AtualizacaoOrcamentatia(a, {}, aoLadoDe(a)); }),
        decretosEOficios({2019, 2020, 2021}, QStringLiteral("03")),
        decretosEOficios({2018}, QStringLiteral("03"), {}, QStringLiteral(ORGAOS_2018("ORGAO"))),
        // May: the official letters of the generated years.
        decretosEOficios({2019, 2020, 2021}, QStringLiteral("05"), QStringLiteral("_oficios")),
        decretosEOficios({2018}, QStringLiteral("05"), QStringLiteral("_oficios"),
                         QStringLiteral(ORGAOS_2018("ORGAO"))),
    };
}

// The next year's proposal, in the budget's layouts without their closing
// zeros (and the appropriation's middle ones).
std::vector<Registro> registrosProposta()
{
    return {
        {QStringLiteral("PloaUnidadeOrcamentaria"),
         {2019, 2020, 2021},
         134,
         unidade({1, 6, Forma::Texto, "UG"}),
         QStringLiteral("select " UNIDADE_DO_ORGAO(
             "o") " UG, o.CODIGO, o.DESCR, o.RESPONSAVEL, o.CPF, o.TIPOATO, "
                  "o.PODER from TBORGAO o where o.CODIGO in (select ORGAO from TBLOADESPESAS "
                  "where ANOLOA = '2022' and VL_PROPOSTA is not null)"),
         {1},
         [](ISagres& g, const QString& a, const Dia&) { return g.PLOAUnidadeOrcamentaria(a); }},
        {QStringLiteral("PloaPrograma"),
         {2019, 2020, 2021},
         232,
         programa({1, 6, Forma::Fixo, "{ug}"}),
         // The main line of each programme of the proposal.
         QStringLiteral("select p.CODIGO, p.DESCR, p.OBJMILENIO, "
                        "(select first 1 substring(j.DESCRICAO from 1 for 150) from TBOBJETIVO_PROGRAMA j "
                        "where j.PROGRAMA = p.CODIGO order by j.CODIGO) OBJETIVO from TBPROGRAMA p "
                        "where p.CODIGO in (select PROGRAMA from TBLOADESPESAS where ANOLOA = '2022' "
                        "and VL_PROPOSTA is not null)"),
         {0, 1},
         [](ISagres& g, const QString& a, const Dia&) { return g.PLOAPrograma(a); },
         QStringLiteral("03"),
         false},
        {QStringLiteral("PloaAcao"),
         {2019, 2020, 2021},
         281,
         acao({1, 6, Forma::Fixo, "{ug}"}),
         QStringLiteral("select a.CODIGO, a.DESCR, a.DESCRICAOMETA, a.MEDIDA, "
                        "case a.TIPO when 'P' then '1' when 'A' then '2' else '0' end TIPO from TBACAO a "
                        "where a.CODIGO in (select ACAO from TBLOADESPESAS where ANOLOA = '2022' "
                        "and VL_PROPOSTA is not null)"),
         {0, 1},
         [](ISagres& g, const QString& a, const Dia&) { return g.PLOAAcao(a); },
         QStringLiteral("03"),
         false},
        {QStringLiteral("PloaDotacao"),
         {2019, 2020, 2021},
         54,
         {
             {1, 6, Forma::Texto, "UG"},
             {7, 4, Forma::Texto, "ANOLOA"},
             {11, 5, Forma::Texto, "ORGAO"},
             {16, 2, Forma::Texto, "FUNCAO"},
             {18, 3, Forma::Texto, "SUBFUNCAO"},
             {21, 4, Forma::Texto, "PROGRAMA"},
             {25, 4, Forma::Texto, "ACAO"},
             {29, 6, Forma::Texto, "NATDESP"},
             {35, 1, Forma::Fixo, "1"},
             {36, 3, Forma::Texto, "FONTE"},
             {39, 16, Forma::Valor, "VALOR"},
         },
         QStringLiteral("select " UNIDADE_DO_ORGAO(
             "o") " UG, l.ANOLOA, l.ORGAO, l.FUNCAO, l.SUBFUNCAO, l.PROGRAMA, "
                  "l.ACAO, substring(l.NDESP from 1 for 6) NATDESP, l.FONTE, sum(l.VL_PROPOSTA) VALOR "
                  "from TBLOADESPESAS l join TBORGAO o on o.CODIGO = l.ORGAO "
                  "where l.ANOLOA = '2022' and l.VL_PROPOSTA > 0 group by 1, 2, 3, 4, 5, 6, 7, 8, 9"),
         {2, 3, 4, 5, 6, 7, 9},
         [](ISagres& g, const QString& a, const Dia&) { return g.PLOADotacao(a); }},
        // Until 2020 under the national code; from 2021 the first eight
        // characters of the program's own code.
        {QStringLiteral("PloaReceitaPrevista"),
         {2019, 2020},
         41,
         receitaPrevista({1, 6, Forma::Texto, "UND_GESTORA"}, {7, 4, Forma::Fixo, "2022"}, "CODIGO"),
         QStringLiteral("select r.CODIGOSTN CODIGO, l.FONTE, l.UND_GESTORA, l.TIPO_LANC, sum(l.VL_PROPOSTA) VALOR "
                        "from TBLOARECEITA l join TBRECEITA r on r.CODIGO = l.CODIGO and r.VERSAO = :versao "
                        "where l.ANOLOA = '2022' group by 1, 2, 3, 4 having sum(l.VL_PROPOSTA) > 0"),
         {0, 2, 4, 5},
         [](ISagres& g, const QString& a, const Dia&) { return g.PLOAReceitaPrevista(a); }},
        {QStringLiteral("PloaReceitaPrevista"),
         {2021},
         41,
         receitaPrevista({1, 6, Forma::Texto, "UND_GESTORA"}, {7, 4, Forma::Fixo, "2022"}, "CODIGO"),
         // In 2021 the proposal of 2022 is classified by the 2022 revenue
         // table (edition 3), as the initial budget's window asks it.
         QStringLiteral("select substring(r.CODIGO from 1 for 8) CODIGO, l.FONTE, l.UND_GESTORA, l.TIPO_LANC, "
                        "sum(l.VL_PROPOSTA) VALOR "
                        "from TBLOARECEITA l join TBRECEITA r on r.CODIGO = l.CODIGO and r.VERSAO = 3 "
                        "where l.ANOLOA = '2022' group by 1, 2, 3, 4 having sum(l.VL_PROPOSTA) > 0"),
         {0, 2, 4, 5},
         [](ISagres&, const QString& a, const Dia&) {
             TSagres2021 g(ContextoSagres{&anoPosicoesSagres(2021), QStringLiteral("032021"), kUnidadeSagres, 3});
             return g.PLOAReceitaPrevista(a);
         }},
    };
}

class PosicoesSagres : public ::testing::TestWithParam<Registro> {};

TEST_P(PosicoesSagres, CadaCampoNaPosicaoDaTabelaDoTribunal)
{
    const Registro& r = GetParam();
    ASSERT_TRUE(contiguo(r));
    bool comparado = false;
    for (int edicao : r.edicoes)
        comparado = conferir(r, edicao) || comparado;
    if (!comparado)
        GTEST_SKIP() << "the generated years have no " << r.nome.toStdString() << " to compare";
}

std::string nomeDoCaso(const ::testing::TestParamInfo<Registro>& info)
{
    return info.param.nome.toStdString() + std::to_string(info.param.comprimento) + '_' +
           std::to_string(info.param.edicoes.front()) + (info.param.sqlDia.isEmpty() ? "" : "_diario") +
           info.param.sufixo.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Movimento, PosicoesSagres, ::testing::ValuesIn(registrosMovimento()), nomeDoCaso);
INSTANTIATE_TEST_SUITE_P(CadastrosEDiario, PosicoesSagres, ::testing::ValuesIn(registrosCadastrosEDiario()),
                         nomeDoCaso);
INSTANTIATE_TEST_SUITE_P(Orcamento, PosicoesSagres, ::testing::ValuesIn(registrosOrcamento()), nomeDoCaso);
INSTANTIATE_TEST_SUITE_P(Proposta, PosicoesSagres, ::testing::ValuesIn(registrosProposta()), nomeDoCaso);
INSTANTIATE_TEST_SUITE_P(ReceitaERestos, PosicoesSagres, ::testing::ValuesIn(registrosReceitaERestos()), nomeDoCaso);

} // namespace

} // namespace tavrin::test
