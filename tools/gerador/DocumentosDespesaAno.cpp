/*
 * Derives the descriptive fields of commitments and liquidations from nature, number, date and
 * creditor, and writes liquidations with them. A nature comes in as bare digits with its element
 * in the fifth and sixth, and most functions only turn it into a code or a yes or no.
 * gravarLiquidacaoNova ties several together: it reads the commitment, has documentoFiscal
 * describe the document, takes a payroll group from grupoFolhaLivre when the element asks for one,
 * and inserts the row, all in the caller's transaction.
 */
#include "DocumentosDespesaAno.h"

#include "CadastrosAno.h"
#include "db/Query.h"
#include "execution/DotacaoEmpenho.h"
#include "planning/SaldoDotacao.h"

#include <QSet>

namespace tavrin::gerador {

// Depends on its arguments alone, so a commitment gets the same subelement whenever it is asked
// for. funcao matters just for element 30 and regimeProprio just for element 13.
QString subelementoDoEmpenho(const QString& ndesp, const QString& funcao, int nemp, bool regimeProprio)
{
    struct Peso {
        const char* sub;
        int peso;
    };
    // Weights are shares of their own table's sum, which need not be 100: here they add up to 20,
    // so 016 falls to about one commitment in four.
    static const Peso k30[] = {{"016", 5}, {"007", 4}, {"001", 4}, {"021", 3}, {"039", 2}, {"099", 2}};
    static const Peso k30Saude[] = {{"009", 5}, {"036", 2}, {"016", 2}, {"021", 1}};
    static const Peso k36[] = {{"035", 5}, {"099", 3}, {"001", 2}};
    static const Peso k39[] = {{"043", 3}, {"047", 2}, {"078", 3}, {"017", 2}, {"090", 1}, {"099", 3}, {"001", 1}};
    const QString elemento = ndesp.mid(4, 2);
    auto sortear = [nemp](const auto& tabela) {
        int total = 0;
        for (const Peso& p : tabela)
            total += p.peso;
        // Knuth's multiplicative hash: neighbouring numbers spread over the table.
        int k = int((std::uint64_t(std::uint32_t(nemp)) * 2654435761ULL >> 16) % std::uint64_t(total));
        // Takes off each weight until k falls inside one. With k30, nemp 1 hashes to 40503, k = 3,
        // under 5: 016. nemp 2 gives 81006, k = 6, which leaves 1 after the first weight: 007.
        for (const Peso& p : tabela) {
            if (k < p.peso)
                return QString::fromLatin1(p.sub);
            k -= p.peso;
        }
        // Not reached while k is below the sum of the weights; it gives the lambda a value on
        // every path.
        return QStringLiteral("001");
    };
    if (elemento == u"30")
        return funcao == u"10" ? sortear(k30Saude) : sortear(k30);
    if (elemento == u"36")
        return sortear(k36);
    if (elemento == u"39")
        return sortear(k39);
    if (elemento == u"13")
        return regimeProprio ? QStringLiteral("008") : QStringLiteral("002");
    return QStringLiteral("001");
}

// The cache holds two kinds of key: the six-digit nature for the general choice, and
// nature.subelement (339030.016) for the choice that follows a subelement. A null cache means the
// list is read again on each call.
QString subelementoStnDoEmpenho(db::Database& banco, const QString& ndesp, std::map<QString, QString>* cache,
                                const QString& subelemento)
{
    const QString natureza = ndesp.left(6);
    static const QStringList porSubelemento{"13", "30", "36", "39"};
    if (subelemento.size() == 3 && porSubelemento.contains(natureza.mid(4, 2))) {
        const QString chave = natureza + u'.' + subelemento;
        if (cache)
            if (auto i = cache->find(chave); i != cache->end())
                return i->second;
        // 016 becomes 16 and is kept if the nature's list has it; if not, the call without a
        // subelement makes the general choice, which is cached under both keys.
        const QString mesmo = subelemento.right(2);
        const QString stn =
            subelementosStn(banco, natureza).contains(mesmo) ? mesmo : subelementoStnDoEmpenho(banco, ndesp, cache);
        if (cache)
            (*cache)[chave] = stn;
        return stn;
    }
    if (cache)
        if (auto i = cache->find(natureza); i != cache->end())
            return i->second;
    const QStringList lista = subelementosStn(banco, natureza);
    // The ordinary one where the nature has it (01: salaries, FGTS...; 99:
    // the others), so a monthly payroll is booked as pay, not as a 13th
    // salary or holidays.
    QString stn = lista.isEmpty()                        ? QStringLiteral("00")
                  : lista.contains(QStringLiteral("01")) ? QStringLiteral("01")
                  : lista.contains(QStringLiteral("99")) ? QStringLiteral("99")
                                                         : lista.first();
    // For element 91 the first code of the list found in this set replaces the choice above; with
    // none there, that choice stands.
    if (natureza.mid(4, 2) == u"91") {
        static const QStringList semDivida{"05", "26", "27", "28", "29", "30", "31"};
        for (const QString& c : lista)
            if (semDivida.contains(c)) {
                stn = c;
                break;
            }
    }
    if (cache)
        (*cache)[natureza] = stn;
    return stn;
}

const Credor& fornecedorDeMateriais(const ModeloAno& m)
{
    // A firm other than the city itself, which is ruled out both by its index and by its CNPJ.
    const auto firma = [&m](std::size_t i) {
        return int(i) != m.credorEntidade && m.credores[i].pj && m.credores[i].doc != m.cnpjEntidade;
    };
    for (std::size_t i = 0; i < m.credores.size(); ++i)
        if (firma(i) && (m.credores[i].nome.startsWith(QStringLiteral("COMERCIO DE MATERIAIS")) ||
                         m.credores[i].nome.startsWith(QStringLiteral("PAPELARIA"))))
            return m.credores[i];
    // No name matched, so the first firm of any kind serves. Without one the first creditor is
    // returned, whatever it is, so the list must not be empty.
    for (std::size_t i = 0; i < m.credores.size(); ++i)
        if (firma(i))
            return m.credores[i];
    return m.credores.front();
}

bool naturezaDePessoal(const QString& ndesp)
{
    static const QStringList pessoal{"319001", "319003", "319004", "319009", "319011", "319016", "319034", "339004"};
    return pessoal.contains(ndesp.left(6));
}

bool pedeCompetenciaReferencia(const QString& ndesp)
{
    return naturezaDePessoal(ndesp) || ndesp.mid(4, 2) == u"13";
}

bool pedeLicitacao(const QString& ndesp, const QString& subelemento, Currency valor)
{
    // The category and group digits are dropped, so 339030 and 449030 both match 9030, while
    // 339130 does not because the modality is compared. A value equal to the limit already counts.
    static const QStringList naturezas{"9030", "9036", "9039", "9051", "9052"};
    static const QStringList isentos{"021", "049", "050", "057", "089", "094"};
    return valor >= kLimiteSemLicitacao && naturezas.contains(ndesp.mid(2, 4)) && !isentos.contains(subelemento);
}

QString historicoDoEmpenho(const QString& texto, int ano)
{
    QString h = texto.trimmed();
    // The tail has 121 characters with a four-digit year, so even an empty text passes 100 and one
    // of 99 ends at 220. The cut at 255 therefore touches only texts that came in long.
    if (h.size() < 100)
        h += QStringLiteral(", CONFORME PROCESSO ADMINISTRATIVO E NOTA DE EMPENHO DO EXERCICIO FINANCEIRO DE %1 DO "
                            "MUNICIPIO DE SAO BENTO DO ORIENTE")
                 .arg(ano);
    return h.left(255);
}

QString detalheDaFonte(const QString& fonte, int ano, const QString& poder)
{
    if (fonte != u"410" && fonte != u"420")
        return QStringLiteral("0000");
    const bool legislativo = poder == u"1";
    // 2019 still takes the 0131/0231 pair; 2020 is the first year with 1111/1121.
    if (ano > 2019)
        return legislativo ? QStringLiteral("1121") : QStringLiteral("1111");
    return legislativo ? QStringLiteral("0231") : QStringLiteral("0131");
}

bool liquidacaoDeFolha(const QString& ndesp, const QString& subelemento)
{
    // Goes by element whatever the category, so it is not interchangeable with naturezaDePessoal:
    // 339034 is payroll here and not there, 319009 the reverse.
    static const QStringList folha{"01", "03", "04", "05", "11", "16", "34"};
    const QString el = ndesp.mid(4, 2);
    return folha.contains(el) || (el == u"08" && subelemento != u"099");
}

DocumentoFiscal documentoFiscal(const QString& ndesp, const QString& subelemento, const QString& credor, bool pj,
                                const QDate& data, int numero)
{
    DocumentoFiscal d;
    const QString el = ndesp.mid(4, 2);
    // Payroll leaves with number, series and key empty; gravarLiquidacaoNova takes the empty
    // number as the sign to write the invoice columns null.
    if (liquidacaoDeFolha(ndesp, subelemento)) {
        d.tipo = 21; // FOLHA DE PAGAMENTO
        return d;
    }
    d.numero = QStringLiteral("%1").arg(numero % 1000000, 6, 10, QLatin1Char('0'));
    d.serie = QStringLiteral("1");
    if (el == u"30" || el == u"52") {
        if (subelemento == u"098") {
            d.tipo = 3; // CUPOM FISCAL
        } else {
            // The key of an NF-e: state (25, Paraíba), year and month of
            // issue, the issuer's CNPJ, model 55, series, number, kind of
            // issue, a code and its check digit.
            d.tipo = pj ? 2 : 1;
            // The parts make 2 + 4 + 14 + 5 + 9 + 1 + 8 = 43 digits, and the check digit fills the
            // 44 of CHAVE_NFE. An 11-digit CPF gets three leading zeros. credor must be digits
            // only, since the sum below reads each character as one.
            const QString base = QStringLiteral("25") + data.toString(QStringLiteral("yyMM")) +
                                 credor.rightJustified(14, QLatin1Char('0')).left(14) + QStringLiteral("55001") +
                                 QStringLiteral("%1").arg(numero % 1000000, 9, 10, QLatin1Char('0')) +
                                 QStringLiteral("1") +
                                 QStringLiteral("%1").arg(numero % 100000000, 8, 10, QLatin1Char('0'));
            // Modulo 11 from the right, with weights 2 to 9 and then 2 again. A remainder of 5
            // gives the digit 6; remainders 0 and 1 would give 11 and 10, and both become 0.
            int soma = 0, peso = 2;
            for (int i = base.size() - 1; i >= 0; --i) {
                soma += (base[i].unicode() - u'0') * peso;
                peso = peso == 9 ? 2 : peso + 1;
            }
            const int dv = 11 - soma % 11;
            d.chave = base + QString::number(dv >= 10 ? 0 : dv);
        }
    } else if (el == u"39") {
        d.tipo = 11; // NFS-e
    } else if (el == u"36") {
        d.tipo = 20; // RPA
    } else if (el == u"13" || el == u"47") {
        d.tipo = 22; // GUIA DE RECOLHIMENTO DE TRIBUTOS E ENCARGOS
    } else {
        d.tipo = 38; // OUTROS
    }
    return d;
}

// Gives a payroll group of the unit that no liquidation of the month uses yet, creating one when
// all are taken. It reads through t, so groups used by liquidations written earlier in the same
// transaction count as taken.
QString grupoFolhaLivre(db::Database& banco, db::Transaction& t, const QString& ug, const QString& mmaa,
                        ResumoGeracao& r)
{
    const db::Params p{{QStringLiteral("ug"), ug}, {QStringLiteral("mmaa"), mmaa}};
    // The month's groups in use read once (a large year's month holds thousands of liquidations), then the
    // unit's few groups in the window's order.
    QSet<QString> usados;
    db::Query q(banco, &t);
    q.setSql(QStringLiteral(R"(
select distinct l.GRUPOFOLHA from TBLIQUIDACAO l
 where l.MMAA = :mmaa and l.GRUPOFOLHA is not null
   and l.ORGAO in (select CODIGO from TBORGAO where UND_GESTORA = :ug))"));
    q.bind(p);
    q.open();
    for (; !q.eof(); q.next())
        usados.insert(q.field(0).asString().trimmed());
    // Length before text puts 9 ahead of 10, which a plain text order would reverse.
    q.setSql(
        QStringLiteral("select CODIGO from TBGRUPOFOLHA where UND_GESTORA = :ug order by char_length(CODIGO), CODIGO"));
    q.bind(QStringLiteral("ug"), ug);
    q.open();
    for (; !q.eof(); q.next())
        if (const QString codigo = q.field(0).asString().trimmed(); !usados.contains(codigo))
            return codigo;
    // With groups 1 to 3 all taken, the new one is 4. Counting gives the next code only because a
    // unit's codes run from 1 without gaps.
    const QString codigo = QString::number(
        banco.value(QStringLiteral("select count(*) from TBGRUPOFOLHA where UND_GESTORA = :ug"), {{"ug", ug}}, &t)
            .asInteger() +
        1);
    banco.execute(QStringLiteral("insert into TBGRUPOFOLHA (CODIGO, DESCRICAO, UND_GESTORA, MMAA) "
                                 "values (:codigo, :descricao, :ug, :mmaa)"),
                  {{"codigo", codigo},
                   {"descricao", QStringLiteral("FOLHA DE PAGAMENTO - GRUPO %1").arg(codigo)},
                   {"ug", ug},
                   {"mmaa", mmaa}},
                  &t);
    r.linhasPorTabela[QStringLiteral("TBGRUPOFOLHA")] += 1;
    r.linhas += 1;
    return codigo;
}

Currency saldoDaFicha(db::Database& banco, db::Transaction& t, const QString& orgao, const QString& funcao,
                      const QString& subfuncao, const QString& programa, const QString& acao, const QString& ndesp,
                      const QString& fonte, const QDate& data)
{
    return SaldoDotacao(banco, orgao, funcao, subfuncao, programa, acao, ndesp, fonte, mmaa(data),
                        data.toString(QStringLiteral("dd/MM/yyyy")), &t);
}

// p must carry nemp, ano, data, valor, orgao, mmaa and operador under exactly these names, as it
// is passed on to the insert. Returns 0, with nothing written, when the commitment or its órgão is
// not found.
int gravarLiquidacaoNova(db::Database& banco, db::Transaction& t, const db::Params& p, ResumoGeracao& r)
{
    auto param = [&](const char* nome) {
        for (const auto& [n, v] : p)
            if (n == QLatin1String(nome))
                return v;
        return db::Value();
    };
    db::Query e(banco, &t);
    // The left join keeps a commitment whose creditor is not registered; its kind then reads as
    // '2' and it is treated as a firm.
    e.setSql(QStringLiteral(R"(
select e.NDESP, e.SUBELEMENTO, e.FORNECEDOR, coalesce(f.TIPOCREDOR, '2'), o.UND_GESTORA
  from TBEMPENHO e join TBORGAO o on o.CODIGO = e.ORGAO left join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
 where e.NEMP = :nemp)"));
    e.bind(QStringLiteral("nemp"), param("nemp"));
    e.open();
    if (e.isEmpty())
        return 0;
    const QString ndesp = e.field(0).asString().trimmed(), subelemento = e.field(1).asString().trimmed();
    const QDate data = param("data").asDate();
    const DocumentoFiscal doc =
        documentoFiscal(ndesp, subelemento, e.field(2).asString().trimmed(), e.field(3).asString().trimmed() != u"1",
                        data, int(param("nemp").asInteger() % 1000000));
    // May insert a new group, so it runs before the liquidation that names it; sharing t, the two
    // are committed or rolled back together.
    const QString grupo =
        liquidacaoDeFolha(ndesp, subelemento)
            ? grupoFolhaLivre(banco, t, e.field(4).asString().trimmed(), param("mmaa").asString().trimmed(), r)
            : QString();
    const bool nota = !doc.numero.isEmpty();
    db::Params q = p;
    q.emplace_back(QStringLiteral("tiponf"), doc.tipo);
    q.emplace_back(QStringLiteral("grupo"), grupo.isEmpty() ? db::Value() : db::Value(grupo));
    q.emplace_back(QStringLiteral("numeronf"), nota ? db::Value(doc.numero) : db::Value());
    q.emplace_back(QStringLiteral("serienf"), nota ? db::Value(doc.serie) : db::Value());
    q.emplace_back(QStringLiteral("datanf"), nota ? db::Value(data) : db::Value());
    q.emplace_back(QStringLiteral("valornf"), nota ? param("valor") : db::Value());
    q.emplace_back(QStringLiteral("chave"), doc.chave.isEmpty() ? db::Value() : db::Value(doc.chave));
    // The aggregate yields one row even from an empty table, so the first liquidation gets CODIGO
    // 1. The casts give the parameters a type, which they would not have on their own in a select
    // list.
    return banco.execute(QStringLiteral(R"(
insert into TBLIQUIDACAO (CODIGO, EMPENHO, ANO, DATA, VALOR, ORGAO, MMAA, DATACAD, OPERADOR, PARCELA, TIPO_NF,
                          GRUPOFOLHA, NUMERONF, SERIENF, DATANF, VALOR_NF, CHAVE_NFE)
select coalesce(max(CODIGO), 0) + 1, cast(:nemp as integer), cast(:ano as varchar(4)), cast(:data as date),
       cast(:valor as numeric(15,2)), cast(:orgao as char(5)), cast(:mmaa as varchar(6)), cast(:data as date),
       cast(:operador as varchar(11)), 1, cast(:tiponf as integer), cast(:grupo as varchar(10)),
       cast(:numeronf as varchar(15)), cast(:serienf as varchar(12)), cast(:datanf as date),
       cast(:valornf as numeric(18,2)), cast(:chave as varchar(44))
  from TBLIQUIDACAO)"),
                         q, &t);
}

} // namespace tavrin::gerador
