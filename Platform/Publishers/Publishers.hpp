#pragma once

// Everything of the publishers layer in one include.
#include <Platform/Publishers/AnyPublisher.hpp>
#include <Platform/Publishers/AnyScheduler.hpp>
#include <Platform/Publishers/CancellableSet.hpp>
#include <Platform/Publishers/CurrentValuePublished.hpp>
#include <Platform/Publishers/CurrentValueSubject.hpp>
#include <Platform/Publishers/Deferred.hpp>
#include <Platform/Publishers/DispatchQueueScheduler.hpp>
#include <Platform/Publishers/Empty.hpp>
#include <Platform/Publishers/Fail.hpp>
#include <Platform/Publishers/Future.hpp>
#include <Platform/Publishers/ImmediateScheduler.hpp>
#include <Platform/Publishers/Just.hpp>
#include <Platform/Publishers/NotificationCenter.hpp>
#include <Platform/Publishers/ObservableObjectPublisher.hpp>
#include <Platform/Publishers/PassthroughSubject.hpp>
#include <Platform/Publishers/Published.hpp>
#include <Platform/Publishers/Sequence.hpp>
#include <Platform/Publishers/TestScheduler.hpp>
#include <Platform/Publishers/UIScheduler.hpp>
