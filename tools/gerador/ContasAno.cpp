#include "ContasAno.h"

#include "Insercao.h"

#include "core/Funcoes.h"
#include "core/GrupoPcasp.h"
#include "db/Database.h"
#include "db/Query.h"
#include "shell/ContasControle.h"

#include <QSet>
#include <map>
#include <set>
#include <stdexcept>

namespace tavrin::gerador {

namespace {

// PCASP accounts of the generated accounts; each accepts entries in the
// charts of 2018 to 2021.
const char* const kPcaspBanco = "111111900";     // bancos conta movimento - demais contas
const char* const kPcaspBancoRpps = "111110603"; // bancos conta movimento - fundo em capitalização
const char* const kPcaspReceita = "621200000";   // receita realizada
const char* const kPcaspEmpenhosAPagar = "213110101";
const char* const kPcaspRestosFornecedores = "213110199"; // the liability the restos cancellations look for
const char* const kPcaspRestosPessoal = "211110101";
const char* const kPcaspResultadoAnterior = "237110200"; // superávits ou déficits de exercícios anteriores
const char* const kPcaspDepositos = "218810401";
const char* const kPcaspIss = "218810108";
const char* const kPcaspIrrf = "218810104";
const char* const kPcaspInss = "218810102";
const char* const kPcaspRpps = "218810101";
const char* const kPcaspRepasseConcedido = "351120200";
const char* const kPcaspRepasseRecebido = "451120200";

const char* const kPcaspPrevisao = "521110000";         // forecast by revenue category
const char* const kPcaspCategoriaDespesa = "622110000"; // commitments by expense category
const char* const kPcaspFuncao = "522920101";           // commitments by função

struct ContaPcasp {
    QString descricao, natureza;
    bool escritura = false;
};

struct Conta {
    int codigo = 0;
    QString descricao, pcasp, tipo = QStringLiteral("3"), rp = QStringLiteral("N"), retencao = QStringLiteral("0");
    int extra = 0;
    int transferencia = 0; // offered by the transfer window
    int grupoDoPoder = 0;  // the work group whose power files an account of no work group
    db::Value grupo, banco, agencia, numero, tipoCc, nrec, funcao, anoRp, sagres;
    db::Value ugPassagem;  // "Unid. Gestora (Transf)": the managing unit on the other side of a transfer
    bool controle = false; // a control account of the monthly update, written as the installation writes them
};

// The nature of the balance ("Natureza do Saldo": '0' Devedor, '1' Credor,
// '2' Misto). The chart window proposes it by the account's type (a bank,
// revenue or transfer account '0', an expense one '1', an extra-budget one
// '2'); the installation's control accounts take their PCASP account's
// nature ('D', 'C' or 'M').
QString naturezaDoSaldo(const Conta& c, const QString& naturezaPcasp)
{
    if (c.controle)
        return naturezaPcasp == u"C"   ? QStringLiteral("1")
               : naturezaPcasp == u"M" ? QStringLiteral("2")
                                       : QStringLiteral("0");
    if (c.tipo == u"3")
        return QStringLiteral("1");
    if (c.tipo == u"5" || c.tipo == u"6")
        return QStringLiteral("2");
    return QStringLiteral("0");
}

// An account of the older chart: the first 7 digits of its PCASP account
// and the reduced code, eleven characters (6 and 5 for the codes of an
// incorporated body's block, G0000 to G9999).
QString codConta(const Conta& c)
{
    return c.codigo >= 10000 ? c.pcasp.left(6) + CompletarZeros(c.codigo, 5)
                             : c.pcasp.left(7) + CompletarZeros(c.codigo, 4);
}

// The group the account is filed under: the power of its work group (the
// legislature's when an organ of that group is, the executive's otherwise
// and for the accounts of no work group), then its kind.
QString grupoPcasp(const ModeloAno& m, const Conta& c)
{
    bool legislativo = false;
    const int grupo = c.grupo.isNull() ? c.grupoDoPoder : c.grupo.asInt();
    for (const Orgao& o : m.orgaos)
        legislativo = legislativo || (o.grupo == grupo && o.poder == u"1");
    return codigoGrupoPcasp(legislativo, c.tipo, c.extra);
}

} // namespace

QStringList nrecsDeControle(const ModeloAno& m)
{
    QStringList r;
    std::set<QString> categorias, despesas;
    for (const Receita& rc : m.receitas)
        categorias.insert(rc.codigo.left(2));
    for (const QString& c : categorias)
        r << c + QStringLiteral("77000000");
    for (const ContaControle& c : kContasControleFixas)
        r << QString::fromLatin1(c.nrec);
    for (const Dotacao& d : m.dotacoes)
        despesas.insert(d.ndesp.left(2));
    for (const QString& c : despesas)
        r << c + QStringLiteral("22000000");
    return r;
}

void gravarContas(const ModeloAno& m, db::Database& banco, db::Transaction& t, ResumoGeracao& r)
{
    const QDate cadastro(m.ano, 1, 2);
    const QString inicio = QStringLiteral("01%1").arg(m.ano);

    std::map<QString, ContaPcasp> plano;
    {
        db::Query q(banco, &t);
        q.setSql(QStringLiteral("select CODIGO, DESCRICAO, ESCRITURACAO, NATUREZA from TBCONTABIL_PCASP"));
        q.open();
        for (; !q.eof(); q.next())
            plano[q.field(0).asString()] = {q.field(1).asString(), q.field(3).asString(),
                                            q.field(2).asString() == u"S"};
    }
    auto pcasp = [&](const char* codigo) {
        const QString c = QString::fromLatin1(codigo);
        const auto i = plano.find(c);
        if (i == plano.end() || !i->second.escritura)
            throw std::logic_error(QStringLiteral("Conta PCASP %1 ausente ou sem escrituração no plano do exercício")
                                       .arg(c)
                                       .toStdString());
        return c;
    };

    std::vector<Conta> contas;
    for (const auto& [par, codigo] : m.contaBanco) {
        Conta c;
        c.codigo = codigo;
        c.descricao = QStringLiteral("BANCO DO BRASIL - FONTE %1 - GRUPO %2").arg(par.second).arg(par.first);
        c.pcasp = pcasp(par.first == 4 ? kPcaspBancoRpps : kPcaspBanco);
        c.tipo = QStringLiteral("1");
        c.grupo = par.first;
        c.banco = QStringLiteral("001");
        c.agencia = QStringLiteral("001234");
        c.numero = CompletarZeros(100000 + codigo, 12);
        c.tipoCc = 1;
        contas.push_back(c);
    }
    for (const Receita& rc : m.receitas) {
        Conta c;
        c.codigo = m.contaReceita.at(rc.codigo);
        c.descricao = rc.descr.left(50);
        c.pcasp = pcasp(kPcaspReceita);
        c.tipo = QStringLiteral("2");
        c.nrec = rc.codigo;
        contas.push_back(c);
    }
    struct Outra {
        int codigo;
        const char* descr;
        const char* pcasp;
        int extra;
        const char* rp;
        const char* tipo;
        const char* retencao;
    };
    const Outra outras[] = {
        {m.contaEmpenhosAPagar, "EMPENHOS A PAGAR DO EXERCICIO", kPcaspEmpenhosAPagar, 0, "S", "3", "0"},
        {m.contaRestos, "RESTOS A PAGAR - FORNECEDORES", kPcaspRestosFornecedores, 4, "N", "6", "0"},
        {m.contaRestosPessoal, "RESTOS A PAGAR - PESSOAL", kPcaspRestosPessoal, 4, "N", "6", "0"},
        {m.contaResultadoAnterior, "CONVERSOR DO PATRIMONIO LIQUIDO", kPcaspResultadoAnterior, 0, "N", "7", "0"},
        {m.contaDepositos, "DEPOSITOS E CAUCOES", kPcaspDepositos, 1, "N", "5", "0"},
        {m.contaISS, "ISS RETIDO NA FONTE", kPcaspIss, 1, "N", "5", "1"},
        {m.contaIRRF, "IRRF RETIDO NA FONTE", kPcaspIrrf, 1, "N", "5", "2"},
        {m.contaINSS, "INSS RETIDO - REGIME GERAL", kPcaspInss, 1, "N", "5", "3"},
        {m.contaRPPS, "CONTRIBUICAO RETIDA - REGIME PROPRIO", kPcaspRpps, 1, "N", "5", "4"},
    };
    for (const Outra& o : outras) {
        Conta c;
        c.codigo = o.codigo;
        c.descricao = QString::fromLatin1(o.descr);
        c.pcasp = pcasp(o.pcasp);
        c.extra = o.extra;
        c.rp = QString::fromLatin1(o.rp);
        c.tipo = QString::fromLatin1(o.tipo);
        c.retencao = QString::fromLatin1(o.retencao);
        if (o.extra != 0)
            c.sagres = QStringLiteral("1000%1").arg(o.codigo, 4, 10, QLatin1Char('0'));
        if (o.extra == 4)
            c.anoRp = QString::number(m.ano - 1);
        contas.push_back(c);
    }
    if (m.contaRestosAnterior != 0) {
        Conta c;
        c.codigo = m.contaRestosAnterior;
        c.descricao = QStringLiteral("RESTOS A PAGAR - FORNECEDORES %1").arg(m.ano - 2);
        c.pcasp = pcasp(kPcaspRestosFornecedores);
        c.extra = 4;
        c.rp = QStringLiteral("N");
        c.tipo = QStringLiteral("6");
        c.retencao = QStringLiteral("0");
        c.sagres = QStringLiteral("1000%1").arg(c.codigo, 4, 10, QLatin1Char('0'));
        c.anoRp = QString::number(m.ano - 2);
        contas.push_back(c);
    }

    // The accounts of the monthly share: inter-body accounts the transfer
    // window offers, the granted one the executive's, the received one of
    // the receiving unit's power; each a passage account naming the unit on
    // the other side, as the chart's "Unid. Gestora (Transf)" marks it for
    // the SAGRES transfer files.
    for (const auto& [grupo, r] : m.contaRepasse) {
        QString orgao;
        for (const Orgao& o : m.orgaos)
            if (o.grupo == grupo && orgao.isEmpty())
                orgao = o.descr;
        for (const bool concedida : {true, false}) {
            Conta c;
            c.codigo = concedida ? r.concedida : r.recebida;
            c.descricao =
                (concedida ? QStringLiteral("REPASSE CONCEDIDO - ") : QStringLiteral("REPASSE RECEBIDO - ")) + orgao;
            c.pcasp = pcasp(concedida ? kPcaspRepasseConcedido : kPcaspRepasseRecebido);
            c.tipo = QStringLiteral("7");
            c.transferencia = 1;
            c.grupoDoPoder = concedida ? 2 : grupo;
            c.ugPassagem = m.ugDoGrupo(concedida ? grupo : 2);
            contas.push_back(c);
        }
    }

    // The control accounts of the monthly update.
    int codigo = 800;
    for (const QString& nrec : nrecsDeControle(m)) {
        Conta c;
        c.codigo = codigo++;
        c.controle = true;
        c.nrec = nrec;
        const char* conta = nrec.endsWith(u"77000000") ? kPcaspPrevisao : kPcaspCategoriaDespesa;
        c.descricao =
            nrec.endsWith(u"77000000")   ? QStringLiteral("PREVISAO DA RECEITA - CATEGORIA %1").arg(nrec.left(2))
            : nrec.endsWith(u"22000000") ? QStringLiteral("DESPESA EMPENHADA - CATEGORIA %1").arg(nrec.left(2))
                                         : QString();
        for (const ContaControle& k : kContasControleFixas)
            if (nrec == QLatin1String(k.nrec)) {
                conta = k.pcasp;
                c.descricao = QString::fromLatin1(k.descricao);
            }
        c.pcasp = pcasp(conta);
        c.tipo = nrec.endsWith(u"77000000") || nrec.startsWith(u"99") ? QStringLiteral("2") : QStringLiteral("3");
        contas.push_back(c);
    }
    std::set<QString> funcoes;
    for (const Dotacao& d : m.dotacoes)
        funcoes.insert(d.funcao);
    codigo = 900;
    for (const QString& f : funcoes) {
        Conta c;
        c.codigo = codigo++;
        c.controle = true;
        c.funcao = f;
        c.descricao = QStringLiteral("DESPESA EMPENHADA - FUNCAO %1").arg(f);
        c.pcasp = pcasp(kPcaspFuncao);
        contas.push_back(c);
    }

    Insercao pcontas(banco, t, QStringLiteral("TBPCONTAS"),
                     {"CODIGO",   "CODCONTA",     "CONTABIL_PCASP", "GRUPOPCASP", "DESCRICAO", "ACEITALAN",
                      "EXTRAORC", "RPEXERCICIO",  "BANCO",          "AGENCIA",    "CONTA",     "NS",
                      "CA",       "GRUPO_CONTA",  "SAGRESREC",      "SAGRESDESP", "TIPOCONTA", "TRANSFERENCIA",
                      "DATACAD",  "NREC",         "RETENCAO",       "FUNCAO",     "MMAA",      "TPESPECIAL",
                      "OPERADOR", "COD_EXERCANT", "ANO_RP",         "TIPO_CC",    "UG_SAGRES"});
    std::set<QString> grupos;
    std::map<QString, std::pair<QString, bool>> contabeis; // CODCONTA -> (description, takes entries)
    for (const Conta& c : contas) {
        const ContaPcasp& p = plano.at(c.pcasp);
        pcontas.gravar({c.codigo,
                        codConta(c),
                        c.pcasp,
                        grupoPcasp(m, c),
                        c.descricao.left(50),
                        "S",
                        c.extra,
                        c.rp,
                        c.banco,
                        c.agencia,
                        c.numero,
                        naturezaDoSaldo(c, p.natureza),
                        "1",
                        c.grupo,
                        c.sagres,
                        c.sagres,
                        c.tipo,
                        c.transferencia,
                        cadastro,
                        c.nrec,
                        c.retencao,
                        c.funcao,
                        inicio,
                        0,
                        m.operador,
                        c.codigo,
                        c.anoRp,
                        c.tipoCc,
                        c.ugPassagem});
        grupos.insert(grupoPcasp(m, c));
        // The levels of the older chart: 11, 9, 7, 5, 4, 3, 2 and 1 characters.
        const QString cod = codConta(c);
        contabeis[cod] = {c.descricao, true};
        for (int n : {9, 7, 5, 4, 3, 2, 1}) {
            const QString nivel = cod.left(n).leftJustified(11, u'0');
            if (contabeis.count(nivel))
                continue;
            const auto i = plano.find(nivel.left(9));
            contabeis[nivel] = {i != plano.end() ? i->second.descricao : QStringLiteral("CONTA ") + nivel, false};
        }
    }
    r.linhasPorTabela[pcontas.tabela()] += pcontas.linhas();
    r.linhas += pcontas.linhas();

    // A year database brings the groups already (sql/referencia): one the
    // accounts name and the year lacks is a fault of the year's creation.
    for (const QString& g : grupos)
        if (banco.value(QStringLiteral("select count(*) from TBGRUPOPCASP where CODIGO = :codigo"), {{"codigo", g}}, &t)
                .asInt() == 0)
            throw std::logic_error(
                QStringLiteral("Grupo %1 ausente da tabela de grupos do exercício").arg(g).toStdString());

    Insercao contabil(
        banco, t, QStringLiteral("TBCONTABIL"),
        {"CODCONTA", "DESCRICAO", "TIPOCONTA", "TSC", "DATACAD", "NS", "MMAA", "ACEITALAN", "DESCFUNCAO", "OPERADOR"});
    for (const auto& [cod, d] : contabeis) {
        const QChar classe = cod.at(0);
        const QString natureza = classe == u'1' || classe == u'3' || classe == u'5' || classe == u'7' ? "D" : "C";
        const QString tsc = classe <= u'4' ? "P" : classe <= u'6' ? "O" : "C";
        contabil.gravar({cod, d.first.left(50), d.second ? "A" : "S", tsc, cadastro, natureza, inicio,
                         d.second ? "S" : "N", d.first.left(255), m.operador});
    }
    r.linhasPorTabela[contabil.tabela()] += contabil.linhas();
    r.linhas += contabil.linhas();

    Insercao tppago(banco, t, QStringLiteral("TBTPPAGO"), {"PCONTAS", "TPPAGO", "ATIVA"});
    for (const auto& [par, codigoBanco] : m.contaBanco)
        tppago.gravar({codigoBanco, par.second, "S"});
    r.linhasPorTabela[tppago.tabela()] += tppago.linhas();
    r.linhas += tppago.linhas();

    Insercao retencaoUg(banco, t, QStringLiteral("TBRETENCAO_UG"), {"PCONTAS", "UND_GESTORA"});
    std::set<QString> ugs;
    for (const Orgao& o : m.orgaos)
        ugs.insert(o.ug);
    for (int conta : {m.contaISS, m.contaIRRF, m.contaINSS, m.contaRPPS})
        for (const QString& ug : ugs)
            retencaoUg.gravar({conta, ug});
    r.linhasPorTabela[retencaoUg.tabela()] += retencaoUg.linhas();
    r.linhas += retencaoUg.linhas();
}

} // namespace tavrin::gerador
