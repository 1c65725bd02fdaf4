/*
 * Loads account, accounting-account and appropriation rows into memory, adds amounts to them and
 * writes back the rows whose totals changed. Posted columns start at zero; the values found in the
 * database are kept apart in gravado, only to decide at the end which rows need an update. A
 * posting finds its row through a hash of positions and changes it in place through a pointer.
 * carregar must therefore come before any posting and gravar after the last one. Balances are
 * worked out from what has been posted so far, so a decree must precede the commitments that rely
 * on its credit.
 */
#include "accounting/atualizacao/PostagemAtualizacao.h"

#include "core/Funcoes.h"
#include "db/Database.h"
#include "db/Query.h"

#include <algorithm>
#include <iterator>

namespace tavrin::atualizacao {

namespace {

// The ten total columns, in the order lerTotais reads them.
const QString kColunasTotais = QStringLiteral("VANOD, VANOC, DEBITO, CREDITO, VALORANTD, VALORANTC, BIMESTREDEB, "
                                              "BIMESTRECRE, VCANCELAMENTODEB, VCANCELAMENTOCRED");

// The order by is a rule of the load: where an NREC, a FUNCAO or a PCASP and year pair repeats,
// the lowest CODIGO is the one found later. The total columns stand side by side because lerTotais
// reads them by position.
const QString kSqlContas =
    QStringLiteral("select CODIGO, NREC, FUNCAO, CONTABIL_PCASP, ANO_RP, SAGRESREC, SAGRESDESP, CODCONTA, "
                   "CODCONTARPPS, DESCRICAO, RPEXERCICIO, TRANSFERENCIA, EXTRAORC, ") +
    kColunasTotais + QStringLiteral(" from TBPCONTAS order by CODIGO");

// The ten total columns, the same in the three account tables.
const QString kSetTotais = QStringLiteral(R"(
  VANOD = :vanod, VANOC = :vanoc, DEBITO = :debito, CREDITO = :credito,
  VALORANTD = :valorantd, VALORANTC = :valorantc, BIMESTREDEB = :bimestredeb, BIMESTRECRE = :bimestrecre,
  VCANCELAMENTODEB = :vcancdeb, VCANCELAMENTOCRED = :vcanccred)");

const QString kSqlGravarConta =
    QStringLiteral("update TBPCONTAS set") + kSetTotais + QStringLiteral(" where CODIGO = :codigo");

// CODCONTA stays at position 0 and the totals start at 1, the positions
// ContabeisAtualizacao::carregar reads.
const QString kSqlContabil = QStringLiteral("select CODCONTA, ") + kColunasTotais + QStringLiteral(" from TBCONTABIL");
const QString kSqlContabilRpps =
    QStringLiteral("select CODCONTA, ") + kColunasTotais + QStringLiteral(" from TBCONTABILRPPS");
const QString kSqlGravarContabil =
    QStringLiteral("update TBCONTABIL set") + kSetTotais + QStringLiteral(" where CODCONTA = :codconta");
const QString kSqlGravarContabilRpps =
    QStringLiteral("update TBCONTABILRPPS set") + kSetTotais + QStringLiteral(" where CODCONTA = :codconta");

// The columns of DotacaoAtualizacao::colunas(), in its order.
const char* const kColunasDotacao[] = {"VL_SUP",          "VL_ANU",       "VL_ESP",     "VL_EXT",      "VL_REMANDEB",
                                       "VL_REMANCRED",    "VL_VEMES",     "VL_VEATMES", "VL_VEBIM",    "VL_LIQEMPMES",
                                       "VL_LIQEMPATEMES", "VL_LIQEMPBIM", "VL_VPEMES",  "VL_VPEATMES", "VL_VPEBIM"};
// Checks only the count. The order must be kept by hand: gravado is filled through these names and
// then compared position by position with colunas(), so two swapped names would compare one column
// with another.
static_assert(std::size(kColunasDotacao) == std::tuple_size_v<DotacaoAtualizacao::Colunas>);

const QString kSqlDotacoes = QStringLiteral(R"(
select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, VL_LEIATUAL, VL_SUP, VL_ANU, VL_ESP, VL_EXT,
  VL_REMANDEB, VL_REMANCRED, VL_VEMES, VL_VEATMES, VL_VEBIM, VL_LIQEMPMES, VL_LIQEMPATEMES, VL_LIQEMPBIM,
  VL_VPEMES, VL_VPEATMES, VL_VPEBIM
from TBLOADESPESAS where ANOLOA = :ano order by NDESP)");

// VL_LEIATUAL is read but not updated, so the law value stays as stored. The where clause needs
// the year besides the seven key parts, because the key held in memory leaves the year out.
const QString kSqlGravarDotacao = QStringLiteral(R"(
update TBLOADESPESAS set VL_SUP = :sup, VL_ANU = :anu, VL_ESP = :esp, VL_EXT = :ext,
  VL_REMANDEB = :remandeb, VL_REMANCRED = :remancred, VL_VEMES = :vemes, VL_VEATMES = :veatmes, VL_VEBIM = :vebim,
  VL_LIQEMPMES = :liqmes, VL_LIQEMPATEMES = :liqatemes, VL_LIQEMPBIM = :liqbim,
  VL_VPEMES = :vpemes, VL_VPEATMES = :vpeatmes, VL_VPEBIM = :vpebim
where ORGAO = :orgao and FUNCAO = :funcao and SUBFUNCAO = :subfuncao and PROGRAMA = :programa and ACAO = :acao
  and NDESP = :ndesp and FONTE = :fonte and ANOLOA = :ano)");

const QString kSqlGravarRecFor = QStringLiteral(R"(
insert into TBRECFOR (CODIGO, VALORLEI, VALORMES, VALORATMES, VALORBIM)
values (:codigo, :valorlei, :valormes, :valoratmes, :valorbim))");

const QString kSqlGravarDespFor = QStringLiteral(R"(
insert into TBDESPFOR (CODIGO, REL, VALORLEI, VALORMOV, VLEMPMES, VLEMPATEMES, VLLIQMES, VLLIQATEMES, VLLIQBIM,
  VLPGMES, VLPGATEMES, VLPGBIM)
values (:codigo, '200', :valorlei, :valormov, :empmes, :empatemes, :liqmes, :liqatemes, :liqbim,
  :pgmes, :pgatemes, :pgbim))");

// The names must match the placeholders of kSetTotais. The row's key is not included: each gravar
// appends its own, codigo or codconta.
db::Params parametrosTotais(const TotaisConta& c)
{
    return {{"vanod", c.vanod},
            {"vanoc", c.vanoc},
            {"debito", c.debito},
            {"credito", c.credito},
            {"valorantd", c.valorantd},
            {"valorantc", c.valorantc},
            {"bimestredeb", c.bimestredeb},
            {"bimestrecre", c.bimestrecre},
            {"vcancdeb", c.vcancelamentodeb},
            {"vcanccred", c.vcancelamentocred}};
}

// Builds the key both when the index is filled and when it is searched, so the two forms stay
// alike. It trims nothing: carregar passes trimmed values, and callers of porPcaspAno must do the
// same.
QString chavePcaspAno(const QString& contabilPcasp, const QString& ano)
{
    return contabilPcasp + u';' + ano;
}

// The ten totals from column `primeira` on; none when one of them is null.
std::optional<TotaisConta> lerTotais(const db::Query& q, int primeira)
{
    // One null drops the whole set. difere then reports the row as changed, and gravar replaces
    // all ten columns.
    for (int i = 0; i < 10; ++i)
        if (q.field(primeira + i).isNull())
            return std::nullopt;
    auto v = [&q, primeira](int i) { return q.field(primeira + i).asCurrency(); };
    return TotaisConta{v(0), v(1), v(2), v(3), v(4), v(5), v(6), v(7), v(8), v(9)};
}

bool difere(const TotaisConta& totais, const std::optional<TotaisConta>& gravado)
{
    return !gravado || *gravado != totais;
}

QString texto(const db::Query& q, const char* campo)
{
    return q.field(QString::fromLatin1(campo)).asString().trimmed();
}

QString naoLocalizado(const QString& codigo, bool porReceita)
{
    return QStringLiteral("ERRO......: ") + codigo + u' ' +
           (porReceita ? QStringLiteral("- Receita não localizada no Plano de Contas")
                       : QStringLiteral("- Função não localizada no Plano de Contas"));
}

// The side's bimester, month or earlier-months column.
void somarMovimento(ContaAtualizacao& c, Lado lado, Periodo p, Currency valor, bool semMesesAnteriores)
{
    const bool debito = lado == Lado::Debito;
    // The bimester is added on top of the month or earlier-months column, not instead of it. A
    // debit of 100 in the competência month raises both bimestredeb and debito by 100; one in the
    // month before raises bimestredeb and valorantd.
    if (p.bimestre)
        (debito ? c.bimestredeb : c.bimestrecre) += valor;
    // semMesesAnteriores holds back only the earlier-months column; the bimester above has already
    // received the amount.
    if (p.doMes)
        (debito ? c.debito : c.credito) += valor;
    else if (!semMesesAnteriores)
        (debito ? c.valorantd : c.valorantc) += valor;
}

} // namespace

// For competência 3, month 3 gives {true, true}, month 2 {true, false} and month 1 {false, false}.
// A month after the competência also gives {false, false} and would be posted as an earlier month,
// so callers must pass no later months.
Periodo periodoDoMes(int mes, int mesCompetencia)
{
    return {mes == mesCompetencia || mes == mesCompetencia - 1, mes == mesCompetencia};
}

bool TotaisConta::temValor() const
{
    // Each column is tested by itself, not the sum: a vanod of 50 with a debito of -50 still
    // counts as having value.
    for (Currency v : {vanod, vanoc, debito, credito, valorantd, valorantc, bimestredeb, bimestrecre, vcancelamentodeb,
                       vcancelamentocred})
        if (!v.isZero())
            return true;
    return false;
}

TotaisConta& TotaisConta::operator+=(const TotaisConta& o)
{
    vanod += o.vanod;
    vanoc += o.vanoc;
    debito += o.debito;
    credito += o.credito;
    valorantd += o.valorantd;
    valorantc += o.valorantc;
    bimestredeb += o.bimestredeb;
    bimestrecre += o.bimestrecre;
    vcancelamentodeb += o.vcancelamentodeb;
    vcancelamentocred += o.vcancelamentocred;
    return *this;
}

// The indexes hold positions in contas_, so they are emptied and rebuilt together with it. A new
// load invalidates the account pointers handed out before; between loads the vector does not
// change size and they stay valid.
void ContasAtualizacao::carregar(db::Database& banco, db::Transaction& t)
{
    contas_.clear();
    codigo_.clear();
    nrec_.clear();
    funcao_.clear();
    pcaspAno_.clear();
    empenhosAPagar_ = -1;
    db::Query q(banco, &t);
    q.setSql(kSqlContas);
    q.open();
    contas_.reserve(q.recordCount());
    for (; !q.eof(); q.next()) {
        ContaAtualizacao c;
        c.codigo = q.field(QStringLiteral("CODIGO")).asInt();
        c.nrec = texto(q, "NREC");
        c.funcao = texto(q, "FUNCAO");
        c.contabilPcasp = texto(q, "CONTABIL_PCASP");
        c.anoRp = texto(q, "ANO_RP");
        // The SAGRES relation is tested by its length as stored.
        c.sagresRec = q.field(QStringLiteral("SAGRESREC")).asString();
        c.sagresDesp = q.field(QStringLiteral("SAGRESDESP")).asString();
        c.codConta = texto(q, "CODCONTA");
        c.codContaRpps = texto(q, "CODCONTARPPS");
        c.descricao = q.field(QStringLiteral("DESCRICAO")).asString();
        c.empenhosAPagar = texto(q, "RPEXERCICIO") == u"S";
        c.transferencia = q.field(QStringLiteral("TRANSFERENCIA")).asInt();
        c.extraOrc = q.field(QStringLiteral("EXTRAORC")).asInt();
        // Only gravado receives the stored totals. The columns of the account itself stay at their
        // initial values, so the run rebuilds them instead of adding to the old ones.
        c.gravado = lerTotais(q, q.fieldIndex(QStringLiteral("VANOD")));
        // The position is taken before push_back, when the size equals the index the account is
        // about to get.
        const std::size_t i = contas_.size();
        codigo_.insert(c.codigo, i);
        // The first row in CODIGO order wins.
        if (!c.nrec.isEmpty() && !nrec_.contains(c.nrec))
            nrec_.insert(c.nrec, i);
        if (!c.funcao.isEmpty() && !funcao_.contains(c.funcao))
            funcao_.insert(c.funcao, i);
        // Unlike NREC and FUNCAO, blank values are indexed too: the first account with both parts
        // blank is held under the key ";".
        const QString pa = chavePcaspAno(c.contabilPcasp, c.anoRp);
        if (!pcaspAno_.contains(pa))
            pcaspAno_.insert(pa, i);
        contas_.push_back(std::move(c));
    }
    // Keeps a position rather than a pointer, with -1 meaning that no account is marked;
    // empenhosAPagar() turns that into null.
    const auto primeira =
        std::find_if(contas_.cbegin(), contas_.cend(), [](const auto& c) { return c.empenhosAPagar; });
    if (primeira != contas_.cend())
        empenhosAPagar_ = primeira - contas_.cbegin();
}

// Compares only the ten totals, as difere takes the account as its TotaisConta base. gravado is
// not refreshed after the update, so a second call would write the same rows again.
void ContasAtualizacao::gravar(db::Database& banco, db::Transaction& t) const
{
    for (const ContaAtualizacao& c : contas_) {
        if (!difere(c, c.gravado))
            continue;
        db::Params p = parametrosTotais(c);
        p.push_back({QStringLiteral("codigo"), c.codigo});
        banco.execute(kSqlGravarConta, p, &t);
    }
}

ContaAtualizacao* ContasAtualizacao::empenhosAPagar()
{
    return empenhosAPagar_ < 0 ? nullptr : &contas_[std::size_t(empenhosAPagar_)];
}

// The table is remembered so that gravar updates the one the rows were read from. One object holds
// one table at a time; loading the other discards the totals summed so far.
void ContabeisAtualizacao::carregar(db::Database& banco, db::Transaction& t, TabelaContabil tabela)
{
    tabela_ = tabela;
    linhas_.clear();
    db::Query q(banco, &t);
    q.setSql(tabela == TabelaContabil::Contabil ? kSqlContabil : kSqlContabilRpps);
    q.open();
    linhas_.reserve(q.recordCount());
    // Every row starts with zero totals beside its stored ones. insert replaces an existing entry,
    // so two codes equal after trimming would leave a single line.
    for (; !q.eof(); q.next())
        linhas_.insert(q.field(0).asString().trimmed(), Linha{TotaisConta{}, lerTotais(q, 1)});
}

void ContabeisAtualizacao::somar(const QString& codConta, const TotaisConta& totais)
{
    // niveisConta gives no level twice, so an amount reaches each row once. Adding an account to
    // its own row and to its parents here means callers must pass only the account's own totals,
    // not totals already rolled up.
    for (const QString& nivel : niveisConta(codConta)) {
        const auto it = linhas_.find(nivel);
        if (it != linhas_.end())
            it->totais += totais;
    }
}

void ContabeisAtualizacao::gravar(db::Database& banco, db::Transaction& t) const
{
    const QString& sql = tabela_ == TabelaContabil::Contabil ? kSqlGravarContabil : kSqlGravarContabilRpps;
    for (auto it = linhas_.cbegin(); it != linhas_.cend(); ++it) {
        if (!difere(it->totais, it->gravado))
            continue;
        db::Params p = parametrosTotais(it->totais);
        p.push_back({QStringLiteral("codconta"), it.key()});
        banco.execute(sql, p, &t);
    }
}

// Matches the exact code, without walking its levels, and gives null when the table has no such
// row. The totals are complete only after every somar call.
const TotaisConta* ContabeisAtualizacao::linha(const QString& codConta) const
{
    const auto it = linhas_.constFind(codConta);
    return it == linhas_.cend() ? nullptr : &it->totais;
}

ContaAtualizacao* ContasAtualizacao::porCodigo(int codigo)
{
    const auto it = codigo_.constFind(codigo);
    return it == codigo_.cend() ? nullptr : &contas_[*it];
}

// The search text is not trimmed, while the indexed values were, so a padded argument finds
// nothing. An empty one finds nothing either, because blank NREC values are left out of the index;
// the same holds for porFuncao.
ContaAtualizacao* ContasAtualizacao::porNrec(const QString& nrec)
{
    const auto it = nrec_.constFind(nrec);
    return it == nrec_.cend() ? nullptr : &contas_[*it];
}

ContaAtualizacao* ContasAtualizacao::porFuncao(const QString& funcao)
{
    const auto it = funcao_.constFind(funcao);
    return it == funcao_.cend() ? nullptr : &contas_[*it];
}

ContaAtualizacao* ContasAtualizacao::porPcaspAno(const QString& contabilPcasp, const QString& ano)
{
    const auto it = pcaspAno_.constFind(chavePcaspAno(contabilPcasp, ano));
    return it == pcaspAno_.cend() ? nullptr : &contas_[*it];
}

QString ChaveDotacao::texto() const
{
    // The separator keeps neighbouring parts from running together: "1" and "23" give "1;23",
    // while "12" and "3" give "12;3". Trimming makes keys from padded columns and from callers
    // compare equal.
    return QStringList{orgao.trimmed(), funcao.trimmed(), subfuncao.trimmed(), programa.trimmed(),
                       acao.trimmed(),  ndesp.trimmed(),  fonte.trimmed()}
        .join(u';');
}

Currency DotacaoAtualizacao::creditoAutorizado() const
{
    // With a law value of 1000, sup 200, anu 50 and remanCred 100, the result is 1000 + 200 - 50 -
    // 100 = 1050.
    return leiAtual + sup + esp + ext + remanDeb - anu - remanCred;
}

DotacaoAtualizacao::Colunas DotacaoAtualizacao::colunas() const
{
    // Must follow the order of kColunasDotacao, since gravar compares this array with the stored
    // one position by position. A column added to the run needs a place in both, in the select and
    // in the update.
    return {sup,   anu,       esp,          ext,       remanDeb, remanCred, veMes, veAtMes,
            veBim, liqEmpMes, liqEmpAteMes, liqEmpBim, vpeMes,   vpeAtMes,  vpeBim};
}

Currency DotacaoAtualizacao::saldoLivre() const
{
    // veBim is not subtracted: its amounts are already in veMes or veAtMes and would count twice.
    return creditoAutorizado() - veMes - veAtMes;
}

void DotacoesAtualizacao::carregar(db::Database& banco, db::Transaction& t, const QString& ano)
{
    // The year is kept because gravar needs it in the where clause of each update.
    ano_ = ano;
    dotacoes_.clear();
    chave_.clear();
    db::Query q(banco, &t);
    q.setSql(kSqlDotacoes);
    q.bind(QStringLiteral("ano"), ano);
    q.open();
    dotacoes_.reserve(q.recordCount());
    for (; !q.eof(); q.next()) {
        DotacaoAtualizacao d;
        d.chave = {texto(q, "ORGAO"), texto(q, "FUNCAO"), texto(q, "SUBFUNCAO"), texto(q, "PROGRAMA"),
                   texto(q, "ACAO"),  texto(q, "NDESP"),  texto(q, "FONTE")};
        d.leiAtual = q.field(QStringLiteral("VL_LEIATUAL")).asCurrency();
        DotacaoAtualizacao::Colunas gravado;
        bool completo = true;
        for (std::size_t i = 0; i < gravado.size(); ++i) {
            const db::Value& v = q.field(QString::fromLatin1(kColunasDotacao[i]));
            // A single null makes the whole array be dropped after the loop, which forces gravar
            // to write the row.
            completo = completo && !v.isNull();
            gravado[i] = v.asCurrency();
        }
        if (completo)
            d.gravado = gravado;
        // The position is read before push_back. With a repeated key, the later row replaces the
        // earlier one in the index, the opposite of the first-wins rule for accounts.
        chave_.insert(d.chave.texto(), dotacoes_.size());
        dotacoes_.push_back(std::move(d));
    }
}

void DotacoesAtualizacao::gravar(db::Database& banco, db::Transaction& t) const
{
    for (const DotacaoAtualizacao& d : dotacoes_) {
        // leiAtual takes no part in the comparison, since the run does not change it. A row
        // without gravado is written even if nothing was posted to it.
        if (d.gravado && *d.gravado == d.colunas())
            continue;
        const ChaveDotacao& k = d.chave;
        banco.execute(kSqlGravarDotacao,
                      {{"sup", d.sup},
                       {"anu", d.anu},
                       {"esp", d.esp},
                       {"ext", d.ext},
                       {"remandeb", d.remanDeb},
                       {"remancred", d.remanCred},
                       {"vemes", d.veMes},
                       {"veatmes", d.veAtMes},
                       {"vebim", d.veBim},
                       {"liqmes", d.liqEmpMes},
                       {"liqatemes", d.liqEmpAteMes},
                       {"liqbim", d.liqEmpBim},
                       {"vpemes", d.vpeMes},
                       {"vpeatmes", d.vpeAtMes},
                       {"vpebim", d.vpeBim},
                       {"orgao", k.orgao},
                       {"funcao", k.funcao},
                       {"subfuncao", k.subfuncao},
                       {"programa", k.programa},
                       {"acao", k.acao},
                       {"ndesp", k.ndesp},
                       {"fonte", k.fonte},
                       {"ano", ano_}},
                      &t);
    }
}

// The pointer leads into dotacoes_, so postings through it are what gravar later sees. It holds
// until the next carregar.
DotacaoAtualizacao* DotacoesAtualizacao::localizar(const ChaveDotacao& chave)
{
    const auto it = chave_.constFind(chave.texto());
    return it == chave_.cend() ? nullptr : &dotacoes_[*it];
}

// Rows come into being when linha() is first called for a code, even just to read it, and each is
// inserted, zeros included. These are plain inserts, so a second call would insert the same rows
// again.
void ReceitasFor::gravar(db::Database& banco, db::Transaction& t) const
{
    for (const auto& [codigo, l] : linhas_)
        banco.execute(kSqlGravarRecFor,
                      {{"codigo", codigo},
                       {"valorlei", l.valorLei},
                       {"valormes", l.valorMes},
                       {"valoratmes", l.valorAtMes},
                       {"valorbim", l.valorBim}},
                      &t);
}

void DespesasFor::gravar(db::Database& banco, db::Transaction& t) const
{
    for (const auto& [codigo, l] : linhas_)
        banco.execute(kSqlGravarDespFor,
                      {{"codigo", codigo},
                       {"valorlei", l.valorLei},
                       {"valormov", l.valorMov},
                       {"empmes", l.empMes},
                       {"empatemes", l.empAteMes},
                       {"liqmes", l.liqMes},
                       {"liqatemes", l.liqAteMes},
                       {"liqbim", l.liqBim},
                       {"pgmes", l.pgMes},
                       {"pgatemes", l.pgAteMes},
                       {"pgbim", l.pgBim}},
                      &t);
}

QStringList niveisCodigo(const QString& codigo)
{
    QStringList niveis;
    // The first step pads or cuts the code to ten digits, so short codes are accepted. "1721"
    // gives 1721000000, 1720000000, 1700000000 and 1000000000; the cuts at 8, 6 and 4 repeat the
    // first level and are skipped.
    for (int n : {10, 8, 6, 4, 3, 2, 1}) {
        const QString nivel = codigo.left(n).leftJustified(10, u'0', true);
        if (niveis.isEmpty() || niveis.constLast() != nivel)
            niveis << nivel;
    }
    return niveis;
}

QStringList niveisConta(const QString& codConta)
{
    // The code goes in unchanged, without padding, unlike in niveisCodigo. "11111010000" is
    // followed by 11111000000, 11110000000, 11100000000, 11000000000 and 10000000000; the cuts at
    // 9 and 7 equal the code itself. Equal levels are neighbours, so comparing with the last one
    // is enough.
    QStringList niveis{codConta};
    for (int n : {9, 7, 5, 4, 3, 2, 1}) {
        const QString nivel = codConta.left(n).leftJustified(11, u'0', true);
        if (niveis.constLast() != nivel)
            niveis << nivel;
    }
    return niveis;
}

ResultadoConta AtualizarContaPorClassificacao(ContasAtualizacao& contas, bool porReceita, const QString& codigo,
                                              Lado lado, Periodo periodo, Currency valor, int mesCompetencia)
{
    ContaAtualizacao* c = porReceita ? contas.porNrec(codigo) : contas.porFuncao(codigo);
    if (!c)
        return {nullptr, naoLocalizado(codigo, porReceita)};
    // An opening row of month 0 in competência 1 shows the difference: found by NREC, a debit of
    // 100 reaches only bimestredeb; found by FUNCAO, it reaches valorantd as well.
    somarMovimento(*c, lado, periodo, valor, porReceita && mesCompetencia == 1);
    return {c, {}};
}

ResultadoConta AtualizarContaPorCodigo(ContasAtualizacao& contas, int tpLancamento, Currency valor, Lado lado,
                                       Periodo periodo, int codigo)
{
    ContaAtualizacao* c = contas.porCodigo(codigo);
    if (!c)
        return {nullptr, QStringLiteral("ERRO......: ") + CompletarZeros(codigo, 5) +
                             QStringLiteral(" - Código não localizado no Plano de Contas")};
    // A reversal stays on the side it is given: 100 with a tpLancamento other than 1 takes 100 off
    // that side's columns instead of adding to the opposite side.
    somarMovimento(*c, lado, periodo, tpLancamento == 1 ? valor : -valor, false);
    return {c, {}};
}

// Takes no period, because opening amounts stay out of the month, earlier-months and bimester
// columns.
ResultadoConta AtualizarAberturaConta(ContasAtualizacao& contas, Lado lado, Currency valor, int codigo)
{
    ContaAtualizacao* c = contas.porCodigo(codigo);
    if (!c)
        return {nullptr, QStringLiteral("ERRO......: ") + CompletarZeros(codigo, 5) +
                             QStringLiteral(" - Código não localizado no Plano de Contas")};
    (lado == Lado::Debito ? c->vanod : c->vanoc) += valor;
    return {c, {}};
}

ModoOperacao AplicarDecretoDotacao(DotacoesAtualizacao& dotacoes, const ChaveDotacao& chave, const QString& tipo,
                                   Currency valor)
{
    DotacaoAtualizacao* d = dotacoes.localizar(chave);
    if (!d)
        return ModoOperacao::DotacaoNaoLocalizada;
    // The limit is the authorised credit, not saldoLivre, so commitments do not count. With 1000
    // authorised, annulling 1000 passes and leaves zero, while 1000.01 is refused. The result
    // depends on the decrees already posted.
    if (tipo == u"A" && (d->creditoAutorizado() - valor).isNegative())
        return ModoOperacao::SaldoInsuficiente;
    // The kind must match exactly. Any other text selects no column, changes nothing and still
    // answers Feito.
    Currency* coluna = tipo == u"S"   ? &d->sup
                       : tipo == u"A" ? &d->anu
                       : tipo == u"E" ? &d->esp
                       : tipo == u"X" ? &d->ext
                                      : nullptr;
    if (coluna) {
        *coluna += valor;
    }
    return ModoOperacao::Feito;
}

ResultadoEmpenho AplicarEmpenhoDotacao(DotacoesAtualizacao& dotacoes, const ChaveDotacao& chave, Periodo periodo,
                                       Currency valor)
{
    DotacaoAtualizacao* d = dotacoes.localizar(chave);
    if (!d)
        return {ModoOperacao::DotacaoNaoLocalizada, {}};
    // Read before the amount is added, since saldoLivre falls with each accepted commitment; a
    // refusal returns it too.
    const Currency antes = d->saldoLivre();
    // A commitment equal to the balance passes: 500 against 500 leaves zero. Commitments use up
    // the balance in the order they are posted, so another order can refuse different ones.
    if ((antes - valor).isNegative())
        return {ModoOperacao::SaldoInsuficiente, antes};
    if (periodo.bimestre)
        d->veBim += valor;
    (periodo.doMes ? d->veMes : d->veAtMes) += valor;
    return {ModoOperacao::Feito, antes};
}

void AplicarLiquidacaoDotacao(DotacoesAtualizacao& dotacoes, const ChaveDotacao& chave, Periodo periodo,
                              Currency liquidado, Currency estornado)
{
    DotacaoAtualizacao* d = dotacoes.localizar(chave);
    if (!d)
        return;
    // The net may be negative: 100 liquidated and 150 reversed takes 50 off the columns. No
    // balance is tested here.
    const Currency valor = liquidado - estornado;
    if (periodo.bimestre)
        d->liqEmpBim += valor;
    (periodo.doMes ? d->liqEmpMes : d->liqEmpAteMes) += valor;
}

// Adds the signed amount without comparing it with what was committed or liquidated, so a reversal
// undoes a payment only when posted with the same period.
void AplicarPagamentoDotacao(DotacoesAtualizacao& dotacoes, const ChaveDotacao& chave, Periodo periodo, Currency valor)
{
    DotacaoAtualizacao* d = dotacoes.localizar(chave);
    if (!d)
        return;
    if (periodo.bimestre)
        d->vpeBim += valor;
    (periodo.doMes ? d->vpeMes : d->vpeAtMes) += valor;
}

// The caller has already split the amounts by period. The bimester is added as given, not derived
// from the other two, so it must already include its share of them.
void SomarExecucaoConta(ContaAtualizacao& conta, Lado lado, Currency bimestre, Currency mes, Currency anteriores)
{
    if (lado == Lado::Debito) {
        conta.bimestredeb += bimestre;
        conta.debito += mes;
        conta.valorantd += anteriores;
    } else {
        conta.bimestrecre += bimestre;
        conta.credito += mes;
        conta.valorantc += anteriores;
    }
}

} // namespace tavrin::atualizacao
