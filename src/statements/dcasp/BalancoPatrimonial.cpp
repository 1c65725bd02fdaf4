#include "statements/dcasp/BalancoPatrimonial.h"

#include "accounting/balancete/BalanceteContabil.h"
#include "db/Database.h"
#include "db/Query.h"
#include "statements/dcasp/SomasDiario.h"

#include <QHash>
#include <QSet>
#include <map>
#include <set>

namespace tavrin {

namespace {

using Valores = std::array<std::optional<Currency>, 6>;
using Linhas = std::vector<std::vector<db::Value>>;

// The trial balance of the units chosen: the class rows the sides total,
// the balance sheet's groups and the compensation accounts of the potential
// acts. A synthetic row comes before a posting row of the same code (a
// posting made on a synthetic account).
const QString kSqlBalancete = QStringLiteral(R"(
select REFERENCIA1, REFERENCIA2, DESC1, NIVEL, VALOR01, VALOR06
  from TBREL_CONTABIL
 where RELATORIO = 899 and NIVEL in (1, 2, 3, 4, 9)
   and (REFERENCIA1 starting with '1' or REFERENCIA1 starting with '2' or REFERENCIA1 starting with '81')
 order by REFERENCIA1, NIVEL, SEQUENCIA)");

// The journal balances of each unit: opening debits and credits, debits
// and credits of the months.
const QString kSqlSaldosUnidades = QStringLiteral(R"(
select REFERENCIA1, UND_GESTORA, VALOR01, VALOR02, VALOR05, VALOR06
  from TBREL_CONTABIL
 where RELATORIO = 898 and (REFERENCIA1 starting with '1' or REFERENCIA1 starting with '2')
   and UND_GESTORA in (:unidades)
 order by REFERENCIA1, TIPO, SEQUENCIA)");

const QString kSqlUnidades = QStringLiteral("select UND_GESTORA, RAZSOC from TBEMPRESA order by UND_GESTORA");

// The journal of the accounts broken down by unit and year of inscription,
// and of the result account, grouped by unit, year of inscription, side,
// month (one exercise per database: month 00 the opening), whether the trial
// balance left the line out (the closing lines, "Encer...") and whether it
// is a closing entry (TPMOVIMENTO 3).
const QString kSqlDetalhe = QStringLiteral(R"(
select CONTABIL, UND_GESTORA, MSC_AI, DC, substring(MMAA from 1 for 2),
       case when HISTORICO starting with 'Encer' then 1 else 0 end,
       case when TPMOVIMENTO = 3 then 1 else 0 end,
       sum(VALOR)
  from TBLANCONTABIL
 where UND_GESTORA in (:unidades)
   and (CONTABIL starting with '211'
        or CONTABIL in ('237110100', '213110199', '213210199', '223110199', '237120300'))
 group by CONTABIL, UND_GESTORA, MSC_AI, DC, substring(MMAA from 1 for 2),
       case when HISTORICO starting with 'Encer' then 1 else 0 end,
       case when TPMOVIMENTO = 3 then 1 else 0 end)");

// The result of the period of each unit as the trial balance reads it (no
// closing line): the variations (classes 3 and 4) by side and month.
const QString kSqlResultadoPeriodo = QStringLiteral(R"(
select UND_GESTORA, DC, substring(MMAA from 1 for 2), sum(VALOR)
  from TBLANCONTABIL
 where UND_GESTORA in (:unidades) and (CONTABIL starting with '3' or CONTABIL starting with '4')
   and not (HISTORICO starting with 'Encer')
 group by UND_GESTORA, DC, substring(MMAA from 1 for 2))");

// The financial and permanent split: class prefix (the three accounts of
// financial liabilities on their own), MSC_FP and side.
const QString kSqlFinanceiroPermanente = QStringLiteral(R"(
select case when CONTABIL in ('622130100', '622130500', '631100000') then 'PF'
            else substring(CONTABIL from 1 for 2) end,
       MSC_FP, DC, sum(VALOR)
  from TBLANCONTABIL
 where MMAA <= :fim and UND_GESTORA in (:unidades)
   and (CONTABIL starting with '1' or CONTABIL starting with '21' or CONTABIL starting with '22'
        or CONTABIL in ('622130100', '622130500', '631100000'))
 group by case when CONTABIL in ('622130100', '622130500', '631100000') then 'PF'
               else substring(CONTABIL from 1 for 2) end,
       MSC_FP, DC)");

const QString kSqlAtosPotenciais = QStringLiteral(R"(
select CONTABIL, DC, sum(VALOR)
  from TBLANCONTABIL
 where MMAA <= :fim and UND_GESTORA in (:unidades) and CONTABIL starting with '81'
 group by CONTABIL, DC)");

const QString kSqlFontes = QStringLiteral(R"(
select MSC_FR, DC, sum(VALOR)
  from TBLANCONTABIL
 where MMAA <= :fim and UND_GESTORA in (:unidades) and CONTABIL starting with '82111'
 group by MSC_FR, DC)");

const QString kSqlDescricoesFontes =
    QStringLiteral("select CODIGO, DESCR from TBFONTE where ATIVA = 'S' order by CODIGO");

const QString kContaResultado = QStringLiteral("237110100");

// Accounts broken down by year of inscription under each unit.
bool porExercicioInscricao(const QString& conta)
{
    return conta.startsWith(u"211") || conta == u"213110199" || conta == u"213210199" || conta == u"223110199" ||
           conta == u"237120300";
}

QString branco(int n)
{
    return QString(n, QLatin1Char(' '));
}

// Credits less debits of a side (any other side counts nowhere).
Currency credora(int dc, Currency valor)
{
    return dc == 2 ? valor : dc == 1 ? -valor : Currency();
}

struct ContaBalancete {
    QString codigo, natureza, descricao;
    int nivel = 0;
    Currency inicial, atual; // 899 VALOR01, VALOR06
    QString chave() const { return nivel == 9 ? codigo : codigo.left(nivel); }
};

struct SaldoUnidade {
    QString unidade;
    Currency abertoD, abertoC, movD, movC;
};

// One group of the detail read.
struct Detalhe {
    QString conta, unidade, ai;
    int dc = 0;
    bool abertura = false, fora = false, encerramento = false, ate = false;
    Currency valor;
};

class Balanco {
public:
    explicit Balanco(ContextoDemonstracao& c) : c(c), ano(c.competencia.ano()) {}

    ContextoDemonstracao& c;
    const int ano;
    std::vector<LinhaDemonstracao> linhas;

    void ler()
    {
        const QString fim = c.competencia.mmaaaa();
        for (const auto& r : dcasp::consultarDiario(c.banco, kSqlBalancete, fim, c.unidades, tabelas_)) {
            ContaBalancete conta{r[0].asString().trimmed(), r[1].asString().trimmed(), r[2].asString(), r[3].asInt(),
                                 r[4].asCurrency(),         r[5].asCurrency()};
            (conta.codigo.startsWith(u"81") ? compensacao_ : contas_).push_back(std::move(conta));
        }
        corrigirSinais();
        for (const auto& r : dcasp::consultarDiario(c.banco, kSqlSaldosUnidades, fim, c.unidades, tabelas_))
            saldos_[r[0].asString().trimmed()].push_back(
                {r[1].asString(), r[2].asCurrency(), r[3].asCurrency(), r[4].asCurrency(), r[5].asCurrency()});
        for (const auto& r : dcasp::consultarDiario(c.banco, kSqlUnidades, fim, c.unidades, tabelas_))
            razao_.insert(r[0].asString().trimmed(), r[1].asString().trimmed());
        for (const auto& r : dcasp::consultarDiario(c.banco, kSqlDetalhe, fim, c.unidades, c.consultas)) {
            const int mes = r[4].asString().toInt();
            Detalhe d{r[0].asString().trimmed(),
                      r[1].asString().trimmed(),
                      r[2].asString().trimmed(),
                      r[3].asInt(),
                      mes == 0,
                      r[5].asInt() == 1,
                      r[6].asInt() == 1,
                      mes <= c.competencia.mes(),
                      r[7].asCurrency()};
            if (d.conta == kContaResultado)
                acumularResultado(d);
            detalhe_[d.conta].push_back(std::move(d));
        }
        somarResultadoPeriodo(dcasp::consultarDiario(c.banco, kSqlResultadoPeriodo, fim, c.unidades, c.consultas));
    }

    void ativo()
    {
        grupo(u"11", "01", "TOTAL_ATC", "Total do Ativo Circulante");
        grupo(u"12", "01", "TOTAL_ATNC", "Total do Ativo Não Circulante");
        linha("01", QStringLiteral("TOTAL_AT"), QStringLiteral("TOTAL DO ATIVO"), totalClasse(u'1'));
        c.etapa(QStringLiteral("ativo"));
    }

    void passivo()
    {
        grupo(u"21", "02", "TOTAL_PAC", "Total do Passivo Circulante");
        grupo(u"22", "02", "TOTAL_PANC", "Total do Passivo Não Circulante");
        patrimonioLiquido();
        // The result the trial balance leaves out belongs to the net equity.
        Par total = totalClasse(u'2');
        total += {r_, a_};
        linha("02", QStringLiteral("TOTAL_PA"), QStringLiteral("TOTAL DO PASSIVO E DO PATRIMÔNIO LÍQUIDO"), total);
        c.etapa(QStringLiteral("passivo"));
    }

    void financeiroPermanente();
    void atosPotenciais();
    void fontesRecursos();

private:
    struct Par {
        Currency atual, anterior;
        Par& operator+=(const Par& o)
        {
            atual += o.atual;
            anterior += o.anterior;
            return *this;
        }
    };

    // A side's total is its class row, which holds every posting of the
    // class, one made on the class account itself too (it belongs to no
    // group); without a class row (nothing in the class) it is zero.
    Par totalClasse(QChar digito) const
    {
        for (const ContaBalancete& conta : contas_)
            if (conta.nivel == kNivelClasse && conta.codigo.startsWith(digito))
                return {conta.atual, conta.inicial};
        return {};
    }

    void linha(const char* tipo, const QString& chave, const QString& descricao, const Par& v)
    {
        Valores valores;
        valores[0] = v.atual;
        valores[1] = v.anterior;
        linhas.push_back({QString::fromLatin1(tipo), chave, descricao, valores});
    }
    void cabecalho(const char* tipo, const QString& chave, const QString& descricao)
    {
        linhas.push_back({QString::fromLatin1(tipo), chave, descricao, {}});
    }
    void emBranco(const char* tipo)
    {
        LinhaDemonstracao l{QString::fromLatin1(tipo), QString(), QString(), {}};
        l.semReferencia1 = true;
        linhas.push_back(std::move(l));
    }

    // The trial balance reads each account by its nature and negates the
    // contra-accounts; the balance sheet reads class 1 as debits less
    // credits and class 2 as credits less debits. Both agree on every
    // account of nature D or C and on the accumulated results (mixed
    // nature, read as credits less debits); an account whose nature
    // disagrees with its side (a class 1 account of mixed nature) would
    // come out with its sign turned, and the sides would not balance. Its
    // lines and the levels above them are put right here.
    void corrigirSinais()
    {
        std::map<QString, Par> ajustes; // by level key
        for (ContaBalancete& conta : contas_) {
            if (conta.nivel != 9)
                continue;
            const int classe = conta.codigo.startsWith(u'1') ? 1 : -1;
            const int natureza = conta.natureza == u"D" ? 1 : -1;
            const int redutora = contaRedutora(conta.codigo) ? -1 : 1;
            if (classe * natureza * redutora == 1)
                continue;
            for (int n : {1, 2, 3, 4}) {
                Par& a = ajustes[conta.codigo.left(n)];
                a.atual -= conta.atual * 2;
                a.anterior -= conta.inicial * 2;
            }
            conta.atual = -conta.atual;
            conta.inicial = -conta.inicial;
        }
        for (ContaBalancete& conta : contas_) {
            if (conta.nivel == 9)
                continue;
            const auto a = ajustes.find(conta.chave());
            if (a == ajustes.end())
                continue;
            conta.atual += a->second.atual;
            conta.inicial += a->second.anterior;
        }
    }

    // The result lines the trial balance left out: the closing entries and
    // the opening ones, overall and by unit. A closing entry counts from the
    // month it was made (any month in December's statement): a statement of
    // an earlier month of a closed year shows that month's position.
    void acumularResultado(const Detalhe& d)
    {
        if (!d.fora)
            return;
        const Currency v = credora(d.dc, d.valor);
        if (d.encerramento && (d.ate || c.competencia.mes() == 12)) {
            r_ += v;
            rUnidade_[d.unidade] += v;
            encerradas_.insert(d.unidade);
        }
        if (d.abertura) {
            a_ += v;
            aUnidade_[d.unidade] += v;
        }
    }

    // Until a unit's closing carries the result into the net equity, the
    // variations of the period stand apart from both sides of the trial
    // balance; the result of the period goes with the exercise's result, so
    // the statement balances in any month.
    void somarResultadoPeriodo(const Linhas& linhas)
    {
        QHash<QString, Currency> porUnidade;
        for (const auto& r : linhas) {
            const int mes = r[2].asString().toInt();
            if (mes >= 1 && mes <= c.competencia.mes())
                porUnidade[r[0].asString().trimmed()] += credora(r[1].asInt(), r[3].asCurrency());
        }
        for (auto i = porUnidade.cbegin(); i != porUnidade.cend(); ++i) {
            if (encerradas_.contains(i.key()))
                continue;
            r_ += i.value();
            rUnidade_[i.key()] += i.value();
            periodo_[i.key()] += i.value();
        }
    }

    const std::vector<Detalhe>& detalhe(const QString& conta) const
    {
        static const std::vector<Detalhe> nenhum;
        const auto i = detalhe_.constFind(conta);
        return i == detalhe_.cend() ? nenhum : *i;
    }

    QString razao(const QString& unidade) const
    {
        // A unit missing from the register is shown by its code.
        return branco(16) + razao_.value(unidade, unidade);
    }

    void contaLinha(const char* tipo, const ContaBalancete& conta, const Par& extra = {})
    {
        static const QHash<int, int> recuo{{2, 0}, {3, 4}, {4, 8}, {9, 12}};
        const QString descricao = conta.descricao.left(1) + conta.descricao.mid(1).toLower();
        linha(tipo, conta.chave(), branco(recuo.value(conta.nivel)) + descricao,
              {conta.atual + extra.atual, conta.inicial + extra.anterior});
    }

    void grupo(QStringView prefixo, const char* tipo, const char* chaveTotal, const char* titulo)
    {
        Par soma;
        for (const ContaBalancete& conta : contas_) {
            if (!conta.codigo.startsWith(prefixo))
                continue;
            if (conta.nivel == 9 && conta.atual == Currency() && conta.inicial == Currency())
                continue;
            contaLinha(tipo, conta);
            if (conta.chave() == prefixo)
                soma += {conta.atual, conta.inicial};
            if (conta.nivel == 9)
                unidades(conta);
        }
        linha(tipo, QString::fromLatin1(chaveTotal), QString::fromUtf8(titulo), soma);
        emBranco(tipo);
    }

    // The unit lines of a posting account, each by the account's nature,
    // then its years of inscription.
    void unidades(const ContaBalancete& conta)
    {
        const char* tipo = conta.codigo.startsWith(u'1') ? "01" : "02";
        const bool devedora = conta.natureza == u"D";
        const bool resultado = conta.codigo == kContaResultado;
        std::map<QString, SaldoUnidade> porUnidade;
        if (const auto i = saldos_.constFind(conta.codigo); i != saldos_.cend())
            for (const SaldoUnidade& s : *i)
                porUnidade[s.unidade] = s;
        if (resultado) // a unit whose result lines are all closing lines
            for (const auto& m : {rUnidade_, aUnidade_})
                for (auto i = m.cbegin(); i != m.cend(); ++i)
                    porUnidade.try_emplace(i.key(), SaldoUnidade{i.key(), {}, {}, {}, {}});
        for (const auto& [unidade, s] : porUnidade) {
            const Currency inicial = devedora ? s.abertoD - s.abertoC : s.abertoC - s.abertoD;
            Currency atual = inicial + (devedora ? s.movD - s.movC : s.movC - s.movD);
            Par v{atual, inicial};
            if (resultado)
                v += {rUnidade_.value(unidade), aUnidade_.value(unidade)};
            if (v.atual != Currency() || v.anterior != Currency())
                linha(tipo, QString(""), razao(unidade), v);
            if (porExercicioInscricao(conta.codigo))
                exerciciosInscricao(conta.codigo, unidade, tipo, devedora);
        }
    }

    void exerciciosInscricao(const QString& conta, const QString& unidade, const char* tipo, bool devedora)
    {
        struct Somas {
            Currency abertoD, abertoC, movD, movC;
        };
        std::map<QString, Somas> porAno; // ascending; no year (null or empty) first
        for (const Detalhe& d : detalhe(conta)) {
            if (d.unidade != unidade || !d.ate)
                continue;
            Somas& s = porAno[d.ai];
            if (d.dc == 1)
                (d.abertura ? s.abertoD : s.movD) += d.valor;
            else if (d.dc == 2)
                (d.abertura ? s.abertoC : s.movC) += d.valor;
        }
        for (const auto& [ai, s] : porAno) {
            const Currency inicial = devedora ? s.abertoD - s.abertoC : s.abertoC - s.abertoD;
            const Currency atual = inicial + (devedora ? s.movD - s.movC : s.movC - s.movD);
            if (inicial == Currency() && atual == Currency())
                continue;
            const QString exercicio = ai.isEmpty() ? QString::number(ano) : ai;
            linha(tipo, QString(""), branco(20) + QStringLiteral("Exercício ") + exercicio, {atual, inicial});
        }
    }

    // One line of the result chain: the closing result and the opening left
    // out of the trial balance; the posting line is followed by every unit
    // chosen.
    void cadeia(int nivel)
    {
        static const std::map<int, std::pair<const char*, const char*>> textos{
            {2, {"23", "Patrimônio líquido"}},
            {3, {"237", "    Resultados acumulados"}},
            {4, {"2371", "        Superávits ou déficits acumulados"}},
            {9, {"237110100", "            Superávits ou déficits do exercício"}}};
        const auto& [chave, descricao] = textos.at(nivel);
        linha("02", QString::fromLatin1(chave), QString::fromUtf8(descricao), {r_, a_});
        if (nivel == 2)
            somaPL_ += {r_, a_};
        if (nivel != 9)
            return;
        QStringList escolhidas = c.unidades;
        escolhidas.sort();
        for (const QString& u : escolhidas) {
            if (!razao_.contains(u))
                continue;
            Par v{periodo_.value(u), {}};
            for (const Detalhe& d : detalhe(kContaResultado)) {
                if (d.unidade != u || !d.ate)
                    continue;
                v.atual += credora(d.dc, d.valor);
                if (d.abertura)
                    v.anterior += credora(d.dc, d.valor);
            }
            linha("02", QString(""), razao(u), v);
        }
    }

    void patrimonioLiquido()
    {
        somaPL_ = {};
        std::vector<const ContaBalancete*> grupo;
        for (const ContaBalancete& conta : contas_)
            if (conta.codigo.startsWith(u"23"))
                grupo.push_back(&conta);
        bool m3 = false, m4 = false, m9 = false;
        if (grupo.empty()) {
            for (int n : {2, 3, 4, 9})
                cadeia(n);
            m3 = m4 = m9 = true;
        }
        for (const ContaBalancete* conta : grupo) {
            const QString& codigo = conta->codigo;
            m3 = m3 || codigo.startsWith(u"237");
            m4 = m4 || codigo.startsWith(u"2371");
            m9 = m9 || codigo == kContaResultado;
            if (!m3 && codigo.left(3) > QLatin1String("237")) {
                for (int n : {3, 4, 9})
                    cadeia(n);
                m3 = m4 = m9 = true;
            } else if (m3 && !m4 && codigo.left(4) > QLatin1String("2371")) {
                for (int n : {4, 9})
                    cadeia(n);
                m4 = m9 = true;
            } else if (m3 && m4 && !m9 && codigo > kContaResultado) {
                cadeia(9);
                m9 = true;
            }
            if (conta->nivel == 9 && conta->atual == Currency() && conta->inicial == Currency() &&
                codigo != kContaResultado)
                continue;
            const QString chave = conta->chave();
            const bool naCadeia = chave == u"23" || chave == u"237" || chave == u"2371" || chave == kContaResultado;
            const Par extra = naCadeia ? Par{r_, a_} : Par{};
            contaLinha("02", *conta, extra);
            if (chave == u"23")
                somaPL_ += {conta->atual + extra.atual, conta->inicial + extra.anterior};
            if (conta->nivel == 9)
                unidades(*conta);
        }
        if (!m3)
            for (int n : {3, 4, 9})
                cadeia(n);
        else if (!m4)
            for (int n : {4, 9})
                cadeia(n);
        else if (!m9)
            cadeia(9);
        linha("02", QStringLiteral("TOTAL_PAPL"), QStringLiteral("Total do Patrimônio Líquido"), somaPL_);
        emBranco("02");
    }

    // The previous exercise's journal up to its December, or nothing when
    // that year is not there or cannot be read.
    std::optional<Linhas> lerAnterior(const QString& sql)
    {
        if (!c.anterior || !c.anterior->connected())
            return std::nullopt;
        try {
            return dcasp::consultarDiario(*c.anterior, sql, Competencia(12, ano - 1).mmaaaa(), c.unidades, c.consultas);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    std::vector<ContaBalancete> contas_, compensacao_;
    QHash<QString, std::vector<SaldoUnidade>> saldos_;
    QHash<QString, QString> razao_;
    QHash<QString, std::vector<Detalhe>> detalhe_;
    Currency r_, a_;
    QHash<QString, Currency> rUnidade_, aUnidade_;
    QSet<QString> encerradas_;         // the units whose closing the statement counts
    QHash<QString, Currency> periodo_; // the result of the period of the units not closed
    Par somaPL_;
    Par superavit_;   // financial assets less financial liabilities
    int tabelas_ = 0; // reads of the trial balance and registers (not of the journal)
};

struct FinanceiroPermanente {
    Currency af, ap, pf, pp;
};

FinanceiroPermanente separarFinanceiroPermanente(const Linhas& linhas)
{
    FinanceiroPermanente f;
    for (const auto& r : linhas) {
        const QString grupo = r[0].asString().trimmed(), fp = r[1].asString().trimmed();
        const Currency v = credora(r[2].asInt(), r[3].asCurrency());
        if (grupo == u"PF")
            f.pf += v;
        else if (grupo.startsWith(u'1') && fp == u"1")
            f.af -= v;
        else if (grupo.startsWith(u'1') && fp == u"2")
            f.ap -= v;
        else if ((grupo == u"21" || grupo == u"22") && fp == u"1")
            f.pf += v;
        else if ((grupo == u"21" || grupo == u"22") && fp == u"2")
            f.pp += v;
    }
    return f;
}

void Balanco::financeiroPermanente()
{
    const QString fim = c.competencia.mmaaaa();
    const FinanceiroPermanente a = separarFinanceiroPermanente(
        dcasp::consultarDiario(c.banco, kSqlFinanceiroPermanente, fim, c.unidades, c.consultas));
    const std::optional<Linhas> anteriores = lerAnterior(kSqlFinanceiroPermanente);
    const FinanceiroPermanente p = anteriores ? separarFinanceiroPermanente(*anteriores) : FinanceiroPermanente{};
    superavit_ = {a.af - a.pf, p.af - p.pf};
    const QString vazia(""); // the four lines the annual-accounts file selects
    linha("03", QStringLiteral("1"), QStringLiteral("Ativo (I)"), {a.af + a.ap, p.af + p.ap});
    linha("03", vazia, QStringLiteral("    Ativo Financeiro"), {a.af, p.af});
    linha("03", vazia, QStringLiteral("    Ativo Permanente"), {a.ap, p.ap});
    linha("03", QStringLiteral("TOTAL_AFP"), QStringLiteral("Total do Ativo"), {a.af + a.ap, p.af + p.ap});
    emBranco("03");
    linha("03", QStringLiteral("2"), QStringLiteral("Passivo (II)"), {a.pf + a.pp, p.pf + p.pp});
    linha("03", vazia, QStringLiteral("    Passivo Financeiro"), {a.pf, p.pf});
    linha("03", vazia, QStringLiteral("    Passivo Permanente"), {a.pp, p.pp});
    linha("03", QStringLiteral("TOTAL_PFP"), QStringLiteral("Total do Passivo"), {a.pf + a.pp, p.pf + p.pp});
    emBranco("03");
    linha("03", QStringLiteral("SD_PATRIM"), QStringLiteral("Saldo Patrimonial (III) = (I -II)"),
          {(a.af + a.ap) - (a.pf + a.pp), (p.af + p.ap) - (p.pf + p.pp)});
    c.etapa(QStringLiteral("financeiro"));
}

struct GrupoAtos {
    const char* codigo;
    const char* descricao;
    std::initializer_list<const char*> contas;
};

const GrupoAtos kAtosAtivos[] = {
    {"8111",
     "    Garantias e Contragarantias recebidas",
     {"811110101", "811110103", "811110105", "811110107", "811110109", "811110111", "811110113", "811110115",
      "811110198", "811110301", "811110303", "811110305", "811110398"}},
    {"8112",
     "    Direitos Conveniados e outros instrumentos congêneres",
     {"811210101", "811210102", "811210103", "811210201", "811210202", "811210203", "811219901", "811219902",
      "811219903"}},
    {"8113",
     "    Direitos Contratuais",
     {"811310101", "811310201", "811310301", "811310401", "811310501", "811319901"}},
    {"8119", "    Outros atos potenciais ativo", {"811910000"}},
};

const GrupoAtos kAtosPassivos[] = {
    {"8121",
     "    Garantias e Contragarantias concedidas",
     {"812110101", "812110104", "812110107", "812110110", "812110113", "812110116", "812110119", "812110301",
      "812110304", "812110307", "812110310"}},
    {"8122",
     "    Obrigações conveniadas e outros instrumentos congêneres",
     {"812210101", "812210103", "812210201", "812210203", "812219901", "812219902", "812219903"}},
    {"8123",
     "    Obrigações Contratuais",
     {"812310101", "812310201", "812310301", "812310401", "812310501", "812310601", "812310701", "812310801",
      "812310803", "812310805", "812319901"}},
    {"8129", "    Outros atos potenciais passivos", {"812910000"}},
};

void Balanco::atosPotenciais()
{
    // The previous exercise by account, credits less debits.
    QHash<QString, Currency> anteriores;
    if (const std::optional<Linhas> l = lerAnterior(kSqlAtosPotenciais))
        for (const auto& r : *l)
            anteriores[r[0].asString().trimmed()] += credora(r[1].asInt(), r[2].asCurrency());
    auto lado = [&](const GrupoAtos(&grupos)[4], const char* chave, const char* titulo, const char* chaveTotal,
                    const char* total) {
        cabecalho("04", QString::fromLatin1(chave), QString::fromUtf8(titulo));
        Par soma;
        for (const GrupoAtos& g : grupos) {
            Par v;
            for (const char* conta : g.contas) {
                const QString codigo = QString::fromLatin1(conta);
                for (const ContaBalancete& k : compensacao_)
                    if (k.nivel == 9 && k.codigo == codigo)
                        v.atual += k.atual;
                v.anterior += anteriores.value(codigo);
            }
            linha("04", QString::fromLatin1(g.codigo), QString::fromUtf8(g.descricao), v);
            soma += v;
        }
        linha("04", QString::fromLatin1(chaveTotal), QString::fromUtf8(total), soma);
        emBranco("04");
    };
    lado(kAtosAtivos, "811", "Atos Potenciais Ativos", "TOTAL_APA", "Total dos Atos Potenciais Ativos");
    lado(kAtosPassivos, "812", "Atos Potenciais Passivos", "TOTAL_APP", "Total dos Atos Potenciais Passivos");
    c.etapa(QStringLiteral("atos"));
}

void Balanco::fontesRecursos()
{
    const QString fim = c.competencia.mmaaaa();
    QHash<QString, QString> descricoes;
    for (const auto& r : dcasp::consultarDiario(c.banco, kSqlDescricoesFontes, fim, c.unidades, tabelas_))
        descricoes.insert(r[0].asString().trimmed(), r[1].asString().trimmed());
    auto descricao = [&](const QString& codigo, const char* falta) {
        const auto d = descricoes.constFind(codigo);
        return d != descricoes.cend() ? codigo + QStringLiteral("  ") + *d : codigo + QString::fromUtf8(falta);
    };
    // The source is MSC_FR's characters 2 to 4.
    auto fonte = [](const QString& fr) { return fr.mid(1, 3).trimmed(); };

    std::map<QString, Currency> atuais;
    for (const auto& r : dcasp::consultarDiario(c.banco, kSqlFontes, fim, c.unidades, c.consultas))
        atuais[fonte(r[0].asString())] += credora(r[1].asInt(), r[2].asCurrency());
    const std::optional<Linhas> anteriores = lerAnterior(kSqlFontes);
    QHash<QString, Currency> anterioresPorFonte;
    std::map<QString, Currency> anterioresPorValor; // the source value of the previous exercise's own edition
    if (anteriores)
        for (const auto& r : *anteriores) {
            const QString fr = r[0].asString().trimmed();
            const Currency v = credora(r[1].asInt(), r[2].asCurrency());
            anterioresPorFonte[fonte(fr)] += v;
            anterioresPorValor[ano > 2018 ? fonte(fr) : fr] += v;
        }

    cabecalho("05", QString(""), QStringLiteral("FONTES DE RECURSOS"));
    Par soma;
    auto fonteLinha = [&](const QString& codigo, const QString& texto, const Par& v) {
        LinhaDemonstracao l{QStringLiteral("05"), QStringLiteral("FT-") + codigo, branco(4) + texto, {}};
        l.valores[0] = v.atual;
        l.valores[1] = v.anterior;
        l.referencia2 = codigo;
        linhas.push_back(std::move(l));
        soma += v;
    };
    for (const auto& [codigo, valor] : atuais)
        fonteLinha(codigo, descricao(codigo, "  Descrição da Fonte não localizado"),
                   {valor, anterioresPorFonte.value(codigo)});
    for (const auto& [codigo, valor] : anterioresPorValor)
        if (!atuais.count(codigo))
            fonteLinha(codigo, descricao(codigo, "  Descrição da Fonte não localizado "), {Currency(), valor});
    linha("05", QStringLiteral("TOTAL_SDF"), QStringLiteral("Total das Fontes de Recursos"), soma);

    // 2018 only: the financial liabilities take the difference between the
    // financial surplus and the sources.
    if (ano != 2018)
        return;
    const Par d{superavit_.atual - soma.atual, superavit_.anterior - soma.anterior};
    for (LinhaDemonstracao& l : linhas) {
        const int sinal =
            l.desc1 == u"Passivo (II)" || l.desc1 == u"    Passivo Financeiro" || l.desc1 == u"Total do Passivo" ? 1
            : l.desc1 == u"Saldo Patrimonial (III) = (I -II)"                                                    ? -1
                                                                                                                 : 0;
        if (sinal == 0 || l.tipo != u"03")
            continue;
        l.valores[0] = l.valores[0].value_or(Currency()) + d.atual * sinal;
        l.valores[1] = l.valores[1].value_or(Currency()) + d.anterior * sinal;
    }
}

} // namespace

std::vector<LinhaDemonstracao> GerarBalancoPatrimonialDCASP(ContextoDemonstracao& c)
{
    Balanco b(c);
    b.ler();
    b.ativo();
    b.passivo();
    b.financeiroPermanente();
    b.atosPotenciais();
    b.fontesRecursos();
    c.etapa(QStringLiteral("fontes"));
    return std::move(b.linhas);
}

} // namespace tavrin
